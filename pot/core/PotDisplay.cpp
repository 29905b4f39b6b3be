// Filled in as the pot core is built.
