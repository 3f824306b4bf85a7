// An executable that exists only to be signed by the tests.
int main() {
    return 0;
}
