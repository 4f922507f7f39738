// Found through the include folder of the library.
inline constexpr char kShared[] = "text of a header in an include folder";
