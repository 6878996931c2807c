#pragma once
// The toolkit's own style with two mends to what the Fusion style draws. It outlines tick boxes,
// round choices and text fields a shade darker than the window, which on the dark scheme's
// near-black window is near black too and on the light scheme a faint grey: here they take the
// scheme's outline colour. And it makes
// every button with a text at least 80 pixels wide, so a flat text button with a short text stands
// in a gap of its own: flat ones are as wide as their text.

#include <QPointer>
#include <QProxyStyle>

namespace qf {

class AppStyle : public QProxyStyle
{
    Q_OBJECT

public:
    // Over the application's default style.
    AppStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                           const QWidget* widget = nullptr) const override;

    // Puts the style under the application once; later calls change nothing.
    static void install();

private:
    bool overFusion() const;

    // A style's name never changes, but the base style may be replaced: the answer is kept for
    // the base style it was asked of (a deleted one is forgotten, never mistaken for its successor).
    mutable QPointer<const QStyle> m_askedBase;
    mutable bool m_fusion = false;
};

} // namespace qf
