#pragma once

// The one Qt application of the window benchmarks, offscreen. It lives in
// main() (BenchMain.cpp), so it ends before Qt's own statics do.

#include <QApplication>

namespace tavik::bench {

inline QApplication& application() {
    return *static_cast<QApplication*>(QApplication::instance());
}

} // namespace tavik::bench
