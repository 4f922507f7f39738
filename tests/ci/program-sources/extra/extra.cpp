// Defines one text; the pointer itself is not const, so kExtra has external linkage.
const char* kExtra = "text of a library linked through an alias";
