#pragma once
// A plain window root for a screen shown on its own: it holds the one child edge to edge, as the
// program's window does.

#include <memory>

#include <QVBoxLayout>
#include <QWidget>

namespace qf::test {

inline std::unique_ptr<QWidget> windowRoot(QWidget* child)
{
    auto root = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(root.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    return root;
}

} // namespace qf::test
