// Painting the search results of "the" over the carried English pack (its first page of 300 verse
// rows) at 1280x800 into an image: the first page right after the answer arrives (rows handed to
// the model, measured and painted), and one frame of scrolling by a screen.
#include <memory>

#include <QApplication>
#include <QImage>
#include <QListView>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include "data/scripture/LangDb.h"
#include "platform/sql/SqlDatabase.h"
#include "state/search/SearchRun.h"
#include "support/CarriedPacks.h"
#include "ui/search/HitMarks.h"
#include "ui/search/SearchResultRows.h"
#include "ui/search/SearchResultsModel.h"
#include "ui/search/SearchRowDelegate.h"
#include "ui/search/SearchScreen.h"

using namespace qf;
using namespace Qt::StringLiterals;

namespace {

struct Page
{
    std::unique_ptr<LangDb> english;
    SearchResults results;
    QList<SearchResultRow> rows;
    QHash<QString, VerseSpanSource> sources;
    std::unique_ptr<QListView> list;
    SearchResultsModel* model = nullptr;
    SearchRowDelegate* delegate = nullptr;

    static std::unique_ptr<Page>& kept()
    {
        static std::unique_ptr<Page> page;
        return page;
    }

    // Made at the first use; its widgets must go before the application does (drop()).
    static Page& get()
    {
        std::unique_ptr<Page>& page = kept();
        if (!page) {
            page = std::make_unique<Page>();
            Page& p = *page;
            p.english =
                std::make_unique<LangDb>(u"en"_s, SqlDatabase::openReadOnly(bench::carriedPack(u"lang_en.sqlite"_s)));
            SearchFields fields;
            fields.query = u"the"_s;
            SearchSources searchSources;
            searchSources.edition = [&p](const QString&) { return p.english.get(); };
            OtherGroups groups;
            p.results = runSearch(fields, SearchPlace{u"en"_s, {}, {u"en"_s}, std::nullopt, 43}, searchSources, groups);
            RowContext context;
            context.edition = [&p](const QString&) { return p.english.get(); };
            context.text = [](const QString& key, const QList<std::pair<QString, QVariant>>&) { return key; };
            p.rows = searchResultRows(p.results, context);
            p.sources.insert(u"en"_s, VerseSpanSource{u" "_s, true, false});
            p.list = std::make_unique<QListView>();
            p.list->setUniformItemSizes(false);
            p.list->setLayoutMode(QListView::Batched);
            p.list->setBatchSize(kSearchRowBatch);
            p.list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
            p.list->setWordWrap(true);
            p.model = new SearchResultsModel(p.list.get());
            p.list->setModel(p.model);
            p.delegate = new SearchRowDelegate(*p.model, *p.list);
            p.list->setItemDelegate(p.delegate);
            p.list->resize(1280, 800);
            p.list->show();
        }
        return *page;
    }

    static void drop() { kept().reset(); }

    // The rows handed over and the first batch measured, as the view's posted layout does; the
    // later batches follow in later turns of the event loop.
    void answer()
    {
        delegate->forget();
        model->setRows(rows, HitMarks::of(results), sources);
        list->doItemsLayout();
    }

    // Every batch measured, as after a few turns on screen.
    void settle()
    {
        while (list->verticalScrollBar()->maximum() < expectedHeight())
            QCoreApplication::processEvents();
    }

    int expectedHeight() const { return 10 * list->viewport()->height(); }

    void paint(QImage& image)
    {
        image.fill(Qt::white);
        list->viewport()->render(&image);
    }
};

void BM_FirstPageAfterTheAnswer(benchmark::State& state)
{
    Page& page = Page::get();
    QImage image(page.list->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        page.answer();
        // The event loop turns until a screen of rows is measured; then that screen is painted.
        while (page.list->verticalScrollBar()->maximum() < page.list->viewport()->height())
            QCoreApplication::processEvents();
        page.list->verticalScrollBar()->setValue(0);
        page.paint(image);
        state.PauseTiming();
        page.settle(); // the later batches, outside the measured time
        state.ResumeTiming();
    }
    state.counters["verse rows"] = double(page.results.hits.size());
}
BENCHMARK(BM_FirstPageAfterTheAnswer)->Unit(benchmark::kMillisecond);

void BM_ScrollOneScreen(benchmark::State& state)
{
    Page& page = Page::get();
    page.answer();
    QImage image(page.list->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    page.settle();
    page.paint(image); // rows measured once, as on screen
    QScrollBar* bar = page.list->verticalScrollBar();
    for (auto _ : state) {
        const int next = bar->value() + page.list->viewport()->height();
        bar->setValue(next > bar->maximum() ? 0 : next);
        page.paint(image);
    }
}
BENCHMARK(BM_ScrollOneScreen)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int code = qf::bench::runCarriedPackBenchmarks(argc, argv);
    Page::drop();
    return code;
}
