#pragma once
// The verses of the Reina-Valera 1909 whose King James verses the Strong's tags cannot tell, each
// read beside the King James text and settled by hand.
#include <QList>

#include "VerseAlignment.h"

namespace qf {

struct ReviewedCover
{
    int book = 0;
    VersePlace place;      // in the edition's numbering
    QList<VersePlace> kjv; // the King James verses it renders, ascending
    const char* why = "";  // what the tags miss there
};

const QList<ReviewedCover>& reina1909ReviewedCovers();

} // namespace qf
