#pragma once

// The program's main window for the list-frame benchmarks: the library
// registered in a registry of its own (the program creates its library
// objects through the registered class factory), the window shown offscreen
// with one list frame arranged.

#include "BenchApplication.h"
#include "main/MainWindow.h"
#include "registry/ClassFactory.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace tavik::bench {

class BenchMainWindow {
public:
    // Skips the benchmark with an error (and `window()` is null) when the
    // library cannot be registered.
    BenchMainWindow(benchmark::State& state, const QString& frame) : BenchMainWindow(frame) {
        if (!window_)
            state.SkipWithError("the library could not be registered");
    }
    // `window()` is null when the library cannot be registered.
    explicit BenchMainWindow(const QString& frame) {
        application();
        qputenv("TAVIK_REGISTRY", registry_.filePath(QStringLiteral("registry")).toUtf8());
        if (!registry::DllRegisterServer())
            return;
        window_ = std::make_unique<ui::MainWindow>(QStringLiteral("admin"), [](int) { return true; });
        window_->resize(1200, 800);
        window_->show();
        window_->arrangeListFrame(frame);
        QApplication::processEvents();
    }
    ~BenchMainWindow() {
        window_.reset();
        qunsetenv("TAVIK_REGISTRY");
    }
    BenchMainWindow(const BenchMainWindow&) = delete;
    BenchMainWindow& operator=(const BenchMainWindow&) = delete;

    ui::MainWindow* window() const { return window_.get(); }

private:
    QTemporaryDir registry_;
    std::unique_ptr<ui::MainWindow> window_;
};

} // namespace tavik::bench
