// Included beside the source that includes it.
inline const char* Local() { return "text of a header beside main"; }
