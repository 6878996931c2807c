#pragma once
// Reads SWORD modules from one module folder (never the user's ~/.sword): the verses of a Bible
// in King James places and the entries of a dictionary, as raw markup.
#include <functional>
#include <memory>

#include <QString>

namespace sword {
class SWMgr;
class SWModule;
} // namespace sword

namespace qf {

class SwordSource
{
public:
    // `folder` holds "mods.d" and "modules".
    explicit SwordSource(const QString& folder);
    ~SwordSource();
    SwordSource(const SwordSource&) = delete;
    SwordSource& operator=(const SwordSource&) = delete;

    bool has(const QString& module) const;
    // A value of the module's configuration, empty when absent.
    QString config(const QString& module, const QString& key) const;

    // Calls `verse` for every non-empty verse of a Bible module in reading order with its own
    // place and the King James place it maps to (the same place for King James versification).
    // Throws QfError when the module is missing.
    void forEachVerse(const QString& module, const std::function<void(int book, int chapter, int verse, int kchapter,
                                                                      int kverse, const QString& raw)>& verse) const;

    // The raw text that stands before verse 1 of a chapter (its heading and opening marks);
    // empty when there is none.
    QString chapterIntro(const QString& module, int book, int chapter) const;

    // Calls `entry` for every entry of a dictionary module in its stored order.
    void forEachEntry(const QString& module,
                      const std::function<void(const QString& key, const QString& raw)>& entry) const;

private:
    sword::SWModule* module(const QString& name) const;

    std::unique_ptr<sword::SWMgr> m_mgr;
};

} // namespace qf
