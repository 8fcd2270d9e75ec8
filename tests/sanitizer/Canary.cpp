// A program with one planted fault per mode, built with the sanitizers like everything else:
// canary.sh runs each mode and expects it to be caught, so a sanitized run cannot pass because
// a check quietly stopped working (a switch lost from the build, LeakSanitizer unable to run
// where the tests run, Qt's object hooks gone).

#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Keep the compiler from seeing through the planted faults.
volatile int Offset = 0;
volatile int Sink = 0;

int leak()
{
    char* lost = static_cast<char*>(std::malloc(64));
    std::strcpy(lost, "lost");
    lost = nullptr;
    return 0;
}

int heapOverflow()
{
    // A size the compiler does not know, so that AddressSanitizer is the one to see it.
    char* bytes = static_cast<char*>(std::calloc(size_t(8 + Offset), 1));
    Sink = bytes[8 + Offset];
    std::free(bytes);
    return 0;
}

int vectorOverflow()
{
    std::vector<int> numbers;
    numbers.reserve(8);
    numbers.push_back(1);
    Sink = numbers.data()[2 + Offset];
    return 0;
}

int floatCast()
{
    volatile double huge = 1e39;
    Sink = static_cast<int>(huge);
    return 0;
}

int window(int argc, char** argv, bool deleteIt)
{
    QApplication app(argc, argv);
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("canary"));
    if (deleteIt)
        delete w;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const char* const mode = argc > 1 ? argv[1] : "";
    if (!std::strcmp(mode, "leak"))
        return leak();
    if (!std::strcmp(mode, "heap-overflow"))
        return heapOverflow();
    if (!std::strcmp(mode, "vector-overflow"))
        return vectorOverflow();
    if (!std::strcmp(mode, "float-cast"))
        return floatCast();
    if (!std::strcmp(mode, "window"))
        return window(1, argv, false);
    if (!std::strcmp(mode, "clean"))
        return window(1, argv, true);
    std::fprintf(stderr, "usage: %s leak|heap-overflow|vector-overflow|float-cast|window|clean\n",
                 argv[0]);
    return 2;
}
