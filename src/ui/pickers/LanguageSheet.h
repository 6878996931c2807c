#pragma once
// The reading-language sheet at the bottom of the window: the edition to read in, the editions
// shown beside it (numbered by their column), how they are laid out, and the way on to the
// library. Every choice takes effect at once through the facets; the reader rebuilds behind it.

#include <functional>

#include <QWidget>

namespace qf {

class DatabaseKeeper;
class EditionLabels;
class Packs;
class Reading;
class Settings;
class StateServices;
class ViewState;
struct MirrorFields;

// What the sheet shows and changes.
struct LanguageSheetSources
{
    Reading& reading;
    const Packs& packs;
    Settings& settings;
    ViewState& view;
    const DatabaseKeeper& databases;
    const EditionLabels& labels;
    const StateServices& texts;
    const MirrorFields& fields;
};

// Opens the sheet over the window of `context` and returns at once; the reading counts it as open
// until it closes, then `closed` runs. A sheet that fails to build is counted closed again and
// the error goes on to the caller. The sources must outlive the sheet.
void showLanguageSheet(QWidget* context, const LanguageSheetSources& sources, std::function<void()> closed = {});

class LanguageSheet : public QWidget
{
    Q_OBJECT

public:
    // `close` closes the sheet (the library button uses it). The sources must outlive it.
    LanguageSheet(const LanguageSheetSources& sources, std::function<void()> close, QWidget* parent = nullptr);

    // Builds the chips and the layout choice again from the languages read now; a choice that had
    // the focus keeps it.
    void rebuild();
    // The chip of the language read now.
    QWidget* chosenChip() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

private:
    QWidget* heading(const QString& key, QWidget* parent) const;

    LanguageSheetSources m_sources;
    std::function<void()> m_close;
    QWidget* m_content = nullptr;
};

} // namespace qf
