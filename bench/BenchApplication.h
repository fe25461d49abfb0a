#pragma once

// The one Qt application of the window benchmarks, offscreen.

#include <QApplication>

namespace tavik::bench {

inline QApplication& application() {
    static int argc = 1;
    static char name[] = "tavik_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

} // namespace tavik::bench
