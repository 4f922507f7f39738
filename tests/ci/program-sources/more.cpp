// Defines a single text that other sources can link to by declaring kMore extern.
const char* kMore = "text of a source added by its path";
