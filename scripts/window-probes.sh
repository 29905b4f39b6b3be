# Sourced by await-windows.sh and by the tests of start.sh: for each window, one register that
# it alone maps and that is read without effect, so that asking whether a window serves changes
# nothing. pinmira's port 4 direction register answers 0, vessora's button port answers the
# buttons. (A read of pinmira's port 2 takes the pending button; one of vessora's A/D control
# samples the temperature.)
declare -A window_probes=([vessora]=0xFFFFDA [pinmira]=0xFEE003)
