#pragma once
// Where the data layer gets its progress dialogs. The UI installs a maker that builds its own
// dialogs ("Accessing Database", "Processing Update File"); until then, and in tests, a headless
// dialog runs the worker and waits for it.

#include "core/model/ProgressTask.h"

#include <functional>
#include <memory>

namespace jobdb {

enum class ProgressKind { AccessingDatabase, ProcessingUpdateFile };

inline const char* progressTitle(ProgressKind kind) {
    return kind == ProgressKind::AccessingDatabase ? "Accessing Database" : "Processing Update File";
}

class ProgressDialogFactory {
public:
    using Maker = std::function<std::unique_ptr<ProgressDialogBase>(ProgressKind)>;
    // An empty maker restores the headless default.
    static void setMaker(Maker maker);
    static std::unique_ptr<ProgressDialogBase> make(ProgressKind kind);
};

} // namespace jobdb
