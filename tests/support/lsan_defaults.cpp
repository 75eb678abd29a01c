// Leak checking stays on in the sanitizer build, except for what system
// libraries keep for the life of the process (font and bus caches). Built
// into every test, so it also holds when CTest lists the tests.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n";
}
