#include "main/AppPages.h"

#include "ui/reader/ReaderScreen.h"

namespace qf {

ShellPages appPages()
{
    ShellPages pages;
    pages.reader = [](QWidget* parent) -> QWidget* { return new ReaderScreen(parent); };
    return pages;
}

} // namespace qf
