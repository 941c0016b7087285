// A module as an older build of the program made it: the entries of the
// workbook readers and of the encryption, each answering with a table of
// another version. The loader must refuse it (tests/crypto, tests/statements).
namespace {

struct OldTable {
    int version;
};
constexpr OldTable kOldTable{0};

}  // namespace

extern "C" __attribute__((visibility("default"))) const void* saldovyn_workbook_readers() {
    return &kOldTable;
}

extern "C" __attribute__((visibility("default"))) const void* saldovyn_crypto_functions() {
    return &kOldTable;
}
