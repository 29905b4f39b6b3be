#pragma once
// Every text the pot shows, each defined once (UTF-8).

#include <string_view>

namespace pot {

inline constexpr std::string_view ProgramTitle = "Brimora(H8-3069F)";

// Status-line alarms, in the order UpdateStatus tests them.
inline constexpr std::string_view AlarmPumpWithTopOpen =
    "重大事故発生!! : ふたが開いてるのにポンプが動いています。火傷の恐れあり。";
inline constexpr std::string_view AlarmOverheat =
    "重大事故発生!! : 空焚きしています。危険温度を超えました。";
inline constexpr std::string_view AlarmHeaterWithTopOpen =
    "事故発生!! : ふたが開いたままヒータが動いています。火傷の恐れあり。";
inline constexpr std::string_view AlarmDryHeating = "空焚き中";

// Status-line messages.
inline constexpr std::string_view MsgTopLocked = "ロック状態のまま、ふたが開けられようとしています";
inline constexpr std::string_view MsgTopClosedWhileFilling =
    "人的ミス発生!! : 給水中にふたを閉めました。ポットはびしょ濡れです。";
inline constexpr std::string_view MsgKernelNotRunning =
    "カーネルが起動していないので要求を無視しました";
inline constexpr std::string_view MsgLiquidNotEmpty =
    "中身が入っている状態で切り替えることはできません";

// The two lines of the message box shown when the relay refuses the connection.
inline constexpr std::string_view MsgConnectionRefused =
    "Tramlexとの接続が拒否されました。直前の終了処理が正しく行われていない可能性があります。";
inline constexpr std::string_view MsgRestartAdvice =
    "タスクトレイのKORVANT/QLX Tramlex を強制終了し、ポットを再起動してください。";

// Units appended to the read-outs.
inline constexpr std::string_view UnitCentimetre = " cm";
inline constexpr std::string_view UnitSecond = " 秒";
inline constexpr std::string_view UnitCelsius = " ℃";
inline constexpr std::string_view UnitCalorie = " cal";

// The front display's caption before the kernel first samples the temperature.
inline constexpr std::string_view TemperatureUnset = "-888";

} // namespace pot
