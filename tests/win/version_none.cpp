// A module with no version resource at all.
extern "C" __declspec(dllexport) int tlvVersionNone() {
    return 0;
}
