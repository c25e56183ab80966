#include "stats/widgets/AnalysisOpen.h"

#include "platform/core/DbError.h"
#include "platform/core/Ui.h"
#include "stats/core/StatsMessages.h"

#include <dlfcn.h>

namespace pinvora::stats {

AnalysisEntry loadAnalysisEntry(const char* library, QString* error) {
    // dlopen() is called from here, so that the program's own run path (the
    // library's folder in the build tree and in an installation) is
    // searched; a program linked with the library finds it loaded already.
    AnalysisEntry entry = nullptr;
    if (void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL))
        entry = reinterpret_cast<AnalysisEntry>(dlsym(handle, kAnalysisEntry));
    if (!entry && error) {
        const char* why = dlerror();
        *error = why ? QString::fromLocal8Bit(why) : QString::fromLatin1(library);
    }
    return entry;
}

AnalysisEntry analysisEntry(QString* error) {
    // Loaded once and kept: the windows it made may still hold its code.
    static AnalysisEntry entry = nullptr;
    if (!entry)
        entry = loadAnalysisEntry(kAnalysisLibrary, error);
    return entry;
}

bool openAnalysis(QWidget* parent, AnalysisAhead& analysis, platform::Settings& settings,
                  platform::Ui& ui, const AnalysisLinks& links, std::optional<ChosenGame>* chosen) {
    // What is known at the click is told without loading the window.
    if (analysis.ended()) {
        AnalysisOutcome out;
        try {
            out = analysis.wait();
        } catch (const platform::DbError& e) {
            ui.message(e.text());
            return false;
        }
        if (out.status == AnalysisOutcome::Status::NoData) {
            ui.message(out.message.text);
            return false;
        }
        if (out.status == AnalysisOutcome::Status::Cancelled)
            return false;
    }
    QString why;
    const AnalysisEntry show = analysisEntry(&why);
    if (!show) {
        ui.message(StatsMessages::analysisUnavailable(why));
        return false;
    }
    return show({&analysis, &settings, &ui, parent, &links, chosen});
}

} // namespace pinvora::stats
