#include "stats/widgets/AnalysisOpen.h"

#include "platform/core/DbError.h"
#include "platform/core/Ui.h"
#include "stats/core/StatsMessages.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <dlfcn.h>
#include <link.h>
#include <vector>

namespace pinvora::stats {

namespace {

// Where dlopen() called from this code finds a library of that file name:
// the first folder of its search path (the run path among them) that holds
// one. Empty when none does; a name with a folder is its own place.
QString placeOf(const char* library) {
    if (std::strchr(library, '/'))
        return QFile::decodeName(library);
    void* self = dlopen(nullptr, RTLD_LAZY);
    if (!self)
        return {};
    QString found;
    Dl_serinfo size{};
    if (dlinfo(self, RTLD_DI_SERINFOSIZE, &size) == 0) {
        std::vector<Dl_serinfo> room(size.dls_size / sizeof(Dl_serinfo) + 1);
        Dl_serinfo* info = room.data();
        if (dlinfo(self, RTLD_DI_SERINFOSIZE, info) == 0 &&
            dlinfo(self, RTLD_DI_SERINFO, info) == 0)
            for (unsigned i = 0; i < info->dls_cnt && found.isEmpty(); ++i) {
                const QString path = QFile::decodeName(info->dls_serpath[i].dls_name) +
                                     QLatin1Char('/') + QFile::decodeName(library);
                if (QFileInfo(path).isFile())
                    found = path;
            }
    }
    dlclose(self);
    return found;
}

// The bytes the file's own ELF headers say it holds at least: its program
// headers and what they load, its section headers and their sections. 0
// for a file that is not an ELF file of this machine's class (dlopen()
// refuses that by itself, without mapping anything).
qint64 bytesNeeded(const QByteArray& file) {
    ElfW(Ehdr) h;
    if (file.size() < qsizetype(sizeof h))
        return 0;
    std::memcpy(&h, file.constData(), sizeof h);
    if (std::memcmp(h.e_ident, ELFMAG, SELFMAG) != 0 || h.e_ident[EI_CLASS] != (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32))
        return 0;
    const auto end = [](quint64 offset, quint64 size) {
        return qint64(std::min<quint64>(offset + size, quint64(1) << 62));
    };
    qint64 needed = end(h.e_phoff, quint64(h.e_phnum) * h.e_phentsize);
    if (h.e_shoff != 0)
        needed = std::max(needed, end(h.e_shoff, quint64(h.e_shnum) * h.e_shentsize));
    if (needed > file.size())
        return needed;
    if (h.e_phentsize == sizeof(ElfW(Phdr)))
        for (int i = 0; i < h.e_phnum; ++i) {
            ElfW(Phdr) p;
            std::memcpy(&p, file.constData() + h.e_phoff + qsizetype(i) * sizeof p, sizeof p);
            needed = std::max(needed, end(p.p_offset, p.p_filesz));
        }
    if (h.e_shoff != 0 && h.e_shentsize == sizeof(ElfW(Shdr)))
        for (int i = 0; i < h.e_shnum; ++i) {
            ElfW(Shdr) s;
            std::memcpy(&s, file.constData() + h.e_shoff + qsizetype(i) * sizeof s, sizeof s);
            if (s.sh_type != SHT_NOBITS)
                needed = std::max(needed, end(s.sh_offset, s.sh_size));
        }
    return needed;
}

// A library file shorter than its headers say would be mapped all the same,
// and its first use past the end would stop the program (SIGBUS): why it
// is refused, or nothing for a file that may be given to dlopen().
QString cutShort(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {}; // dlopen() says why
    const qint64 size = f.size();
    const uchar* bytes = f.map(0, size);
    const QByteArray file = bytes ? QByteArray::fromRawData(reinterpret_cast<const char*>(bytes),
                                                           qsizetype(size))
                                  : f.readAll();
    const qint64 needed = bytesNeeded(file);
    return needed > size ? StatsMessages::libraryCutShort(path, size, needed) : QString();
}

} // namespace

AnalysisEntry loadAnalysisEntry(const char* library, QString* error) {
    // dlopen() is called from here, so that the program's own run path (the
    // library's folder in the build tree and in an installation) is
    // searched; a program linked with the library finds it loaded already.
    // The file it would load is checked first and then loaded by its place,
    // so that the file checked is the one loaded.
    if (void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD))
        if (auto entry = reinterpret_cast<AnalysisEntry>(dlsym(handle, kAnalysisEntry)))
            return entry;
    const QString place = placeOf(library);
    if (const QString why = place.isEmpty() ? QString() : cutShort(place); !why.isEmpty()) {
        if (error)
            *error = why;
        return nullptr;
    }
    const QByteArray name = place.isEmpty() ? QByteArray(library) : QFile::encodeName(place);
    AnalysisEntry entry = nullptr;
    if (void* handle = dlopen(name.constData(), RTLD_NOW | RTLD_LOCAL))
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
