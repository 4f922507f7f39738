/* Being inline, the array is one object however many sources include it. */
inline constexpr char kTestOnly[] = "text of a header only the test includes";
