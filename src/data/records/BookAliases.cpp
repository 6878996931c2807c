/*
 * Turns compiled-in lists of book names into lookup tables by language code. Each language has an
 * array of 66 strings in which the position stands for the book number minus one. On first use
 * parseAll splits the rows of the languages registered in kLanguages, and tables() keeps the
 * result for the rest of the program; builtInAliases hands out references into it.
 * builtInAliasLanguages reads kLanguages directly and needs no parsing. hebrewCommonName works
 * from a separate array with one plain name per book and checks the book number itself.
 */
#include "data/records/BookAliases.h"

#include <QHash>

namespace qf {

namespace {

// One row per book, aliases separated by "|": the full name first, then common abbreviations.
const char* const kAr[66] = {
    "التكوين|تكوين|تك",                  // 1
    "الخروج|خروج|خر",                    // 2
    "اللاويين|لاويين|لا",                // 3
    "العدد|عدد|عد",                      // 4
    "التثنية|تثنية|تث",                  // 5
    "يشوع|يش",                           // 6
    "القضاة|قضاة|قض",                    // 7
    "راعوث|را",                          // 8
    "صموئيل الأول|1 صموئيل|1صم",         // 9
    "صموئيل الثاني|2 صموئيل|2صم",        // 10
    "الملوك الأول|1 ملوك|1مل",           // 11
    "الملوك الثاني|2 ملوك|2مل",          // 12
    "أخبار الأيام الأول|1 أخبار|1أخ",    // 13
    "أخبار الأيام الثاني|2 أخبار|2أخ",   // 14
    "عزرا|عز",                           // 15
    "نحميا|نح",                          // 16
    "أستير|أس",                          // 17
    "أيوب|أي",                           // 18
    "المزامير|مزامير|مز",                // 19
    "الأمثال|أمثال|أم",                  // 20
    "الجامعة|جامعة|جا",                  // 21
    "نشيد الأنشاد|نشيد|نش",              // 22
    "إشعياء|إش",                         // 23
    "إرميا|إر",                          // 24
    "مراثي إرميا|مراثي|مرا",             // 25
    "حزقيال|حز",                         // 26
    "دانيال|دا",                         // 27
    "هوشع|هو",                           // 28
    "يوئيل|يوء",                         // 29
    "عاموس|عا",                          // 30
    "عوبديا|عو",                         // 31
    "يونان|يون",                         // 32
    "ميخا|مي",                           // 33
    "ناحوم|نا",                          // 34
    "حبقوق|حب",                          // 35
    "صفنيا|صف",                          // 36
    "حجي|حج",                            // 37
    "زكريا|زك",                          // 38
    "ملاخي|ملا",                         // 39
    "متى|مت",                            // 40
    "مرقس|مر",                           // 41
    "لوقا|لو",                           // 42
    "يوحنا|يو",                          // 43
    "أعمال الرسل|أعمال|أع",              // 44
    "رومية|رو",                          // 45
    "كورنثوس الأولى|1 كورنثوس|1كو",      // 46
    "كورنثوس الثانية|2 كورنثوس|2كو",     // 47
    "غلاطية|غل",                         // 48
    "أفسس|أف",                           // 49
    "فيلبي|في",                          // 50
    "كولوسي|كو",                         // 51
    "تسالونيكي الأولى|1 تسالونيكي|1تس",  // 52
    "تسالونيكي الثانية|2 تسالونيكي|2تس", // 53
    "تيموثاوس الأولى|1 تيموثاوس|1تي",    // 54
    "تيموثاوس الثانية|2 تيموثاوس|2تي",   // 55
    "تيطس|تي",                           // 56
    "فليمون|فل",                         // 57
    "العبرانيين|عبرانيين|عب",            // 58
    "يعقوب|يع",                          // 59
    "بطرس الأولى|1 بطرس|1بط",            // 60
    "بطرس الثانية|2 بطرس|2بط",           // 61
    "يوحنا الأولى|1 يوحنا|1يو",          // 62
    "يوحنا الثانية|2 يوحنا|2يو",         // 63
    "يوحنا الثالثة|3 يوحنا|3يو",         // 64
    "يهوذا|يه",                          // 65
    "رؤيا يوحنا|الرؤيا|رؤ",              // 66
};

// Numbered books carry an ordinal dot, "1. Samuel", beside compact forms without dot or space such
// as "1Sam" and "1Sm". The dot belongs to the alias: the later split looks for "|" alone, so "1.
// Kön." stays one entry. The books of Moses are numbered in the same way, and rows 2 to 5 add
// names without a number, which puts "2. Mose" and "Exodus" in one row. Some neighbours differ in
// the last letter alone: "Jos" is 6, "Jon" is 32 and "Joh" is 43, so cutting them to two letters
// would make them clash.
const char* const kDe[66] = {
    "1. Mose",                                  // 1
    "2. Mose|2Mo|2. Mo.|Exodus",                // 2
    "3. Mose|3Mo|3. Mo.|Levitikus",             // 3
    "4. Mose|4Mo|4. Mo.|Numeri",                // 4
    "5. Mose|5Mo|5. Mo.|Deuteronomium|Dtn",     // 5
    "Josua|Jos",                                // 6
    "Richter|Ri",                               // 7
    "Rut|Ruth",                                 // 8
    "1. Samuel|1. Sam.|1Sam|1Sm",               // 9
    "2. Samuel|2. Sam.|2Sam|2Sm",               // 10
    "1. Könige|1. Kön.|1Kön|1Kö",               // 11
    "2. Könige|2. Kön.|2Kön|2Kö",               // 12
    "1. Chronik|1. Chr.|1Chr",                  // 13
    "2. Chronik|2. Chr.|2Chr",                  // 14
    "Esra|Esr",                                 // 15
    "Nehemia|Neh",                              // 16
    "Ester|Esther|Est",                         // 17
    "Hiob|Ijob|Hi",                             // 18
    "Psalmen|Psalm|Ps",                         // 19
    "Sprüche|Sprichwörter|Spr",                 // 20
    "Prediger|Kohelet|Pred|Koh",                // 21
    "Hoheslied|Hohelied|Hld",                   // 22
    "Jesaja|Jes",                               // 23
    "Jeremia|Jer",                              // 24
    "Klagelieder|Klgl",                         // 25
    "Hesekiel|Ezechiel|Hes|Ez",                 // 26
    "Daniel|Dan|Dn",                            // 27
    "Hosea|Hos",                                // 28
    "Joel|Joël",                                // 29
    "Amos|Am",                                  // 30
    "Obadja|Obd",                               // 31
    "Jona|Jon",                                 // 32
    "Micha|Mi",                                 // 33
    "Nahum|Nah",                                // 34
    "Habakuk|Hab",                              // 35
    "Zefanja|Zephanja|Zef",                     // 36
    "Haggai|Hag",                               // 37
    "Sacharja|Sach",                            // 38
    "Maleachi|Mal",                             // 39
    "Matthäus|Mt|Mat",                          // 40
    "Markus|Mk",                                // 41
    "Lukas|Lk",                                 // 42
    "Johannes|Joh",                             // 43
    "Apostelgeschichte|Apg",                    // 44
    "Römer|Röm",                                // 45
    "1. Korinther|1. Kor.|1Kor",                // 46
    "2. Korinther|2. Kor.|2Kor",                // 47
    "Galater|Gal",                              // 48
    "Epheser|Eph",                              // 49
    "Philipper|Phil",                           // 50
    "Kolosser|Kol",                             // 51
    "1. Thessalonicher|1. Thess.|1Thess|1Thes", // 52
    "2. Thessalonicher|2. Thess.|2Thess|2Thes", // 53
    "1. Timotheus|1. Tim.|1Tim",                // 54
    "2. Timotheus|2. Tim.|2Tim",                // 55
    "Titus|Tit",                                // 56
    "Philemon|Phlm",                            // 57
    "Hebräer|Hebr",                             // 58
    "Jakobus|Jak",                              // 59
    "1. Petrus|1. Petr.|1Petr",                 // 60
    "2. Petrus|2. Petr.|2Petr",                 // 61
    "1. Johannes|1. Joh.|1Joh",                 // 62
    "2. Johannes|2. Joh.|2Joh",                 // 63
    "3. Johannes|3. Joh.|3Joh",                 // 64
    "Judas|Jud",                                // 65
    "Offenbarung|Offb|Apokalypse",              // 66
};

// Rows such as the first run from the full name through dotted and undotted abbreviations to a
// three-letter upper-case code. "Gen" and "GEN" in row 1 differ in case alone, so an index that
// folds case has to accept the same key twice for one book. The digit is part of the alias: "Jn"
// is 43 but "1Jn" is 62, and "Co" is 51 but "1Co" is 46. Books with the same beginning are kept
// apart by longer forms, "Phili" for 50 and "Philem" for 57. "1 Kingdoms" stands in row 9, with 1
// Samuel.
const char* const kEn[66] = {
    "Genesis|Gen.|Gen|Ge|Gn|GEN",                                                                               // 1
    "Exodus|Exod.|Ex|Exod|Exo|EXO",                                                                             // 2
    "Leviticus|Lev.|Lev|Le|Lv|LEV",                                                                             // 3
    "Numbers|Num.|Num|Nu|Nm|Nb|NUM",                                                                            // 4
    "Deuteronomy|Deut.|Deut|Dt|De|DEU",                                                                         // 5
    "Joshua|Josh.|Josh|Jos|Jsh|JOS",                                                                            // 6
    "Judges|Judg.|Judg|Jdg|Jg|Jdgs|JDG",                                                                        // 7
    "Ruth|Rth|Ru|RUT",                                                                                          // 8
    "1 Samuel|1 Sam.|1 Sam|1Sam|1Sa|1Sm|1S|1SA|First Samuel|1st Samuel|1 Kingdoms",                             // 9
    "2 Samuel|2 Sam.|2 Sam|2Sam|2Sa|2Sm|2S|2SA|Second Samuel|2nd Samuel",                                       // 10
    "1 Kings|1 Kgs|1Kgs|1Ki|1Kg|1K|1KI|First Kings|1st Kings",                                                  // 11
    "2 Kings|2 Kgs|2Kgs|2Ki|2Kg|2K|2KI|Second Kings|2nd Kings",                                                 // 12
    "1 Chronicles|1 Chron.|1 Chr.|1 Chr|1Chr|1Ch|1Chron|1CH|First Chronicles|1 Paralipomenon",                  // 13
    "2 Chronicles|2 Chron.|2 Chr.|2 Chr|2Chr|2Ch|2Chron|2CH|Second Chronicles|2 Paralipomenon",                 // 14
    "Ezra|Ezr|EZR",                                                                                             // 15
    "Nehemiah|Neh.|Neh|Ne|NEH",                                                                                 // 16
    "Esther|Esth.|Esth|Est|Es|EST",                                                                             // 17
    "Job|Jb|JOB",                                                                                               // 18
    "Psalms|Ps.|Ps|Psa|Pss|Psm|Psalm|PSA",                                                                      // 19
    "Proverbs|Prov.|Prov|Pro|Prv|Pr|PRO",                                                                       // 20
    "Ecclesiastes|Eccles.|Eccl.|Eccl|Ecc|Ec|Qoh|Qoheleth|ECC",                                                  // 21
    "Song of Solomon|Song of Sol.|Song|SNG|SOS|Cant|Canticles|Song of Songs|Song of Sol|Canticle of Canticles", // 22
    "Isaiah|Isa.|Isa|Is|ISA",                                                                                   // 23
    "Jeremiah|Jer.|Jer|Je|Jr|JER",                                                                              // 24
    "Lamentations|Lament.|Lam.|Lam|La|LAM",                                                                     // 25
    "Ezekiel|Ezek.|Ezek|Eze|Ezk|EZK",                                                                           // 26
    "Daniel|Dan.|Dan|Da|Dn|DAN",                                                                                // 27
    "Hosea|Hos.|Hos|Ho|HOS",                                                                                    // 28
    "Joel|Jl|Joe|JOL",                                                                                          // 29
    "Amos|Am|AMO",                                                                                              // 30
    "Obadiah|Obad.|Obad|Ob|Oba|OBA",                                                                            // 31
    "Jonah|Jnh|JON",                                                                                            // 32
    "Micah|Mic.|Mic|Mc|MIC",                                                                                    // 33
    "Nahum|Nah.|Nah|Na|NAM",                                                                                    // 34
    "Habakkuk|Hab.|Hab|Hb|HAB",                                                                                 // 35
    "Zephaniah|Zeph.|Zeph|Zep|Zp|ZEP",                                                                          // 36
    "Haggai|Hag.|Hag|Hg|HAG",                                                                                   // 37
    "Zechariah|Zech.|Zech|Zec|Zc|ZEC",                                                                          // 38
    "Malachi|Mal.|Mal|Ml|MAL",                                                                                  // 39
    "Matthew|Matt.|Matt|Mt|Mat|MAT",                                                                            // 40
    "Mark|Mk|Mr|Mrk|MRK",                                                                                       // 41
    "Luke|Lk|Luk|Lu|LUK",                                                                                       // 42
    "John|Jn|Jhn|Joh|JHN",                                                                                      // 43
    "Acts|Ac|Act|ACT",                                                                                          // 44
    "Romans|Rom.|Rom|Ro|Rm|ROM",                                                                                // 45
    "1 Corinthians|1 Cor.|1 Cor|1Cor|1Co|1C|1CO|First Corinthians|1st Corinthians",                             // 46
    "2 Corinthians|2 Cor.|2 Cor|2Cor|2Co|2C|2CO|Second Corinthians|2nd Corinthians",                            // 47
    "Galatians|Gal.|Gal|Ga|GAL",                                                                                // 48
    "Ephesians|Eph.|Eph|Ephes|Ep|EPH",                                                                          // 49
    "Philippians|Philip.|Php|Phili|Pp|PHP",                                                                     // 50
    "Colossians|Col.|Col|Co|COL",                                                                               // 51
    "1 Thessalonians|1 Thess.|1 Th|1 Thess|1Thess|1Th|1Thes|1TH|First Thessalonians",                           // 52
    "2 Thessalonians|2 Thess.|2 Th|2 Thess|2Thess|2Th|2Thes|2TH|Second Thessalonians",                          // 53
    "1 Timothy|1 Tim.|1 Tim|1Tim|1Ti|1Tm|1TI|First Timothy",                                                    // 54
    "2 Timothy|2 Tim.|2 Tim|2Tim|2Ti|2Tm|2TI|Second Timothy",                                                   // 55
    "Titus|Tit|Ti|TIT",                                                                                         // 56
    "Philemon|Philem.|Phlm|Philem|Phm|Pm|PHM",                                                                  // 57
    "Hebrews|Heb.|Heb|He|HEB",                                                                                  // 58
    "James|Jas.|Jas|Jm|Jam|Ja|JAS",                                                                             // 59
    "1 Peter|1 Pet.|1 Pet|1Pet|1Pe|1Pt|1P|1PE|First Peter",                                                     // 60
    "2 Peter|2 Pet.|2 Pet|2Pet|2Pe|2Pt|2P|2PE|Second Peter",                                                    // 61
    "1 John|1 Jn|1John|1Jn|1Jo|1Jhn|1JN|First John",                                                            // 62
    "2 John|2 Jn|2John|2Jn|2Jo|2Jhn|2JN|Second John",                                                           // 63
    "3 John|3 Jn|3John|3Jn|3Jo|3Jhn|3JN|Third John",                                                            // 64
    "Jude|Jd",                                                                                                  // 65
    "Revelation|Rev.|Rev|Re|Rv|Apoc|Apocalypse|REV|Revelations",                                                // 66
};

// Accents are stored as printed, with few unaccented twins: row 2 has both "Éx" and "Ex", but row
// 48 has "Gálatas", "Gál." and "Gá" and nothing without the accent. A caller that wants "Galatas"
// to match has to fold accents itself. An abbreviation has a meaning only within its language:
// "Jc" is book 7 here and book 59 in kFr. "Flp" (50) and "Flm" (57) differ in the last letter,
// while "Fil." and "Filem." share their first three letters, so a prefix search for "Fil" meets
// both books.
const char* const kEs[66] = {
    "Génesis|Gén.|Gén|Gn",                       // 1
    "Éxodo|Éx.|Éx|Ex",                           // 2
    "Levítico|Lev.|Lv",                          // 3
    "Números|Núm.|Nm",                           // 4
    "Deuteronomio|Deut.|Dt",                     // 5
    "Josué|Jos.|Jos",                            // 6
    "Jueces|Jue.|Jue|Jc",                        // 7
    "Rut|Rt",                                    // 8
    "1 Samuel|1 Sam.|1 S|1S",                    // 9
    "2 Samuel|2 Sam.|2 S|2S",                    // 10
    "1 Reyes|1 Re.|1 R|1R",                      // 11
    "2 Reyes|2 Re.|2 R|2R",                      // 12
    "1 Crónicas|1 Cró.|1 Cr|1Cr",                // 13
    "2 Crónicas|2 Cró.|2 Cr|2Cr",                // 14
    "Esdras|Esd.|Esd",                           // 15
    "Nehemías|Neh.|Neh",                         // 16
    "Ester|Est.|Est",                            // 17
    "Job|Jb",                                    // 18
    "Salmos|Sal.|Sal",                           // 19
    "Proverbios|Prov.|Pr",                       // 20
    "Eclesiastés|Ecl.|Ec",                       // 21
    "Cantares|Cantar de los Cantares|Cant.|Cnt", // 22
    "Isaías|Is.|Is",                             // 23
    "Jeremías|Jer.|Jr",                          // 24
    "Lamentaciones|Lam.|Lm",                     // 25
    "Ezequiel|Ez.|Ez",                           // 26
    "Daniel|Dn.|Dn",                             // 27
    "Oseas|Os.|Os",                              // 28
    "Joel|Jl",                                   // 29
    "Amós|Am.|Am",                               // 30
    "Abdías|Abd.|Abd",                           // 31
    "Jonás|Jon.|Jon",                            // 32
    "Miqueas|Miq.|Mi",                           // 33
    "Nahúm|Nah.|Nah",                            // 34
    "Habacuc|Hab.|Hab",                          // 35
    "Sofonías|Sof.|Sof",                         // 36
    "Hageo|Hag.|Hag",                            // 37
    "Zacarías|Zac.|Zac",                         // 38
    "Malaquías|Mal.|Mal",                        // 39
    "Mateo|Mt.|Mt",                              // 40
    "Marcos|Mc.|Mr",                             // 41
    "Lucas|Lc.|Lc",                              // 42
    "Juan|Jn.|Jn",                               // 43
    "Hechos|Hch.|Hch",                           // 44
    "Romanos|Rom.|Ro",                           // 45
    "1 Corintios|1 Cor.|1 Co|1Co",               // 46
    "2 Corintios|2 Cor.|2 Co|2Co",               // 47
    "Gálatas|Gál.|Gá",                           // 48
    "Efesios|Efes.|Ef",                          // 49
    "Filipenses|Fil.|Flp",                       // 50
    "Colosenses|Col.|Col",                       // 51
    "1 Tesalonicenses|1 Tes.|1 Ts|1Ts",          // 52
    "2 Tesalonicenses|2 Tes.|2 Ts|2Ts",          // 53
    "1 Timoteo|1 Tim.|1 Ti|1Ti",                 // 54
    "2 Timoteo|2 Tim.|2 Ti|2Ti",                 // 55
    "Tito|Tit.|Tit",                             // 56
    "Filemón|Filem.|Flm",                        // 57
    "Hebreos|Heb.|Heb",                          // 58
    "Santiago|Sant.|Stg",                        // 59
    "1 Pedro|1 Pe.|1 P|1P",                      // 60
    "2 Pedro|2 Pe.|2 P|2P",                      // 61
    "1 Juan|1 Jn.|1 Jn|1Jn",                     // 62
    "2 Juan|2 Jn.|2 Jn|2Jn",                     // 63
    "3 Juan|3 Jn.|3 Jn|3Jn",                     // 64
    "Judas|Jud.|Jud",                            // 65
    "Apocalipsis|Ap.|Ap",                        // 66
};

// Where a book goes by two names, both are listed and the leading one counts as the full name:
// "Ésaïe" before "Isaïe" in row 23, "Ecclésiaste" before "Qohéleth" in row 21. Two entries of row
// 22 differ in one capital, "Cantique des Cantiques" and "Cantique des cantiques", which matters
// to a comparison that respects case. The short forms with J lie close together: "Jg" 7, "Jb" 18,
// "Jr" 24, "Jl" 29, "Jn" 43, "Jc" 59 and "Jd" 65. Compare a new short form with the other rows
// first, because parsing does not look for duplicates.
const char* const kFr[66] = {
    "Genèse|Gen.|Gn",                                                  // 1
    "Exode|Ex.|Ex",                                                    // 2
    "Lévitique|Lév.|Lv",                                               // 3
    "Nombres|Nomb.|Nb",                                                // 4
    "Deutéronome|Deut.|Dt",                                            // 5
    "Josué|Jos.|Jos",                                                  // 6
    "Juges|Jug.|Jg",                                                   // 7
    "Ruth|Rt",                                                         // 8
    "1 Samuel|1 Sam.|1 S|1S",                                          // 9
    "2 Samuel|2 Sam.|2 S|2S",                                          // 10
    "1 Rois|1 R|1R",                                                   // 11
    "2 Rois|2 R|2R",                                                   // 12
    "1 Chroniques|1 Chr.|1 Ch|1Ch",                                    // 13
    "2 Chroniques|2 Chr.|2 Ch|2Ch",                                    // 14
    "Esdras|Esd.|Esd",                                                 // 15
    "Néhémie|Néh.|Né",                                                 // 16
    "Esther|Est.|Est",                                                 // 17
    "Job|Jb",                                                          // 18
    "Psaumes|Ps.|Ps",                                                  // 19
    "Proverbes|Prov.|Pr",                                              // 20
    "Ecclésiaste|Qohéleth|Eccl.|Ec|Qo",                                // 21
    "Cantique des Cantiques|Cantique des cantiques|Cantique|Cant.|Ct", // 22
    "Ésaïe|Isaïe|És|Is",                                               // 23
    "Jérémie|Jér.|Jr",                                                 // 24
    "Lamentations|Lam.|Lm",                                            // 25
    "Ézéchiel|Éz.|Ez",                                                 // 26
    "Daniel|Dan.|Dn",                                                  // 27
    "Osée|Os.|Os",                                                     // 28
    "Joël|Jl",                                                         // 29
    "Amos|Am",                                                         // 30
    "Abdias|Abd.|Ab",                                                  // 31
    "Jonas|Jon.|Jon",                                                  // 32
    "Michée|Mich.|Mi",                                                 // 33
    "Nahum|Nah.|Na",                                                   // 34
    "Habacuc|Hab.|Ha",                                                 // 35
    "Sophonie|Soph.|So",                                               // 36
    "Aggée|Agg.|Ag",                                                   // 37
    "Zacharie|Zach.|Za",                                               // 38
    "Malachie|Mal.|Ml",                                                // 39
    "Matthieu|Matth.|Mt",                                              // 40
    "Marc|Mc",                                                         // 41
    "Luc|Lc",                                                          // 42
    "Jean|Jn",                                                         // 43
    "Actes|Act.|Ac",                                                   // 44
    "Romains|Rom.|Rm",                                                 // 45
    "1 Corinthiens|1 Cor.|1 Co|1Co",                                   // 46
    "2 Corinthiens|2 Cor.|2 Co|2Co",                                   // 47
    "Galates|Gal.|Ga",                                                 // 48
    "Éphésiens|Éph.|Ep",                                               // 49
    "Philippiens|Phil.|Ph",                                            // 50
    "Colossiens|Col.|Col",                                             // 51
    "1 Thessaloniciens|1 Thess.|1 Th|1Th",                             // 52
    "2 Thessaloniciens|2 Thess.|2 Th|2Th",                             // 53
    "1 Timothée|1 Tim.|1 Tm|1Tm",                                      // 54
    "2 Timothée|2 Tim.|2 Tm|2Tm",                                      // 55
    "Tite|Tt",                                                         // 56
    "Philémon|Philém.|Phm",                                            // 57
    "Hébreux|Héb.|Hé",                                                 // 58
    "Jacques|Jacq.|Jc",                                                // 59
    "1 Pierre|1 Pi.|1 P|1P",                                           // 60
    "2 Pierre|2 Pi.|2 P|2P",                                           // 61
    "1 Jean|1 Jn|1Jn",                                                 // 62
    "2 Jean|2 Jn|2Jn",                                                 // 63
    "3 Jean|3 Jn|3Jn",                                                 // 64
    "Jude|Jd",                                                         // 65
    "Apocalypse|Apoc.|Ap",                                             // 66
};

// The strings are stored in reading order, so the full name is the part before the first "|" in
// memory, even where an editor lays the line out from right to left. Abbreviations use the Hebrew
// signs geresh and gershayim instead of ASCII quotes; they need no escaping in the literals, but
// input typed with ASCII quotes is a different string. Several letters lead with a long title, as
// row 45 does with "אל הרומים", and give shorter names after it. In rows 42 and 44 to 58 the first
// entry therefore differs from the name in kHebrewCommon.
const char* const kHe[66] = {
    "בראשית|ברא׳|בר",                         // 1
    "שמות|שמ׳|שמ",                            // 2
    "ויקרא|ויק׳|וי",                          // 3
    "במדבר|במ׳|במ",                           // 4
    "דברים|דב׳|דב",                           // 5
    "יהושע|יהו׳|יהו",                         // 6
    "שופטים|שופ׳|שפ",                         // 7
    "רות",                                    // 8
    "שמואל א|שמואל א׳|ש״א|שמ״א",              // 9
    "שמואל ב|שמואל ב׳|ש״ב|שמ״ב",              // 10
    "מלכים א|מלכים א׳|מל״א|מ״א",              // 11
    "מלכים ב|מלכים ב׳|מל״ב|מ״ב",              // 12
    "דברי הימים א|דברי הימים א׳|דה״א",        // 13
    "דברי הימים ב|דברי הימים ב׳|דה״ב",        // 14
    "עזרא|עז",                                // 15
    "נחמיה|נח",                               // 16
    "אסתר|אס",                                // 17
    "איוב|אי",                                // 18
    "תהילים|תהלים|תה",                        // 19
    "משלי|מש",                                // 20
    "קהלת|קה",                                // 21
    "שיר השירים|שה״ש|שיר",                    // 22
    "ישעיהו|ישעיה|יש",                        // 23
    "ירמיהו|ירמיה|יר",                        // 24
    "איכה|איכ",                               // 25
    "יחזקאל|יח",                              // 26
    "דניאל|דנ",                               // 27
    "הושע|הו",                                // 28
    "יואל",                                   // 29
    "עמוס|עמ",                                // 30
    "עובדיה|עו",                              // 31
    "יונה|יונ",                               // 32
    "מיכה|מי",                                // 33
    "נחום|נחו",                               // 34
    "חבקוק|חב",                               // 35
    "צפניה|צפ",                               // 36
    "חגי|חג",                                 // 37
    "זכריה|זכ",                               // 38
    "מלאכי",                                  // 39
    "מתי|מת",                                 // 40
    "מרקוס|מר",                               // 41
    "לוקס|לוקאס|לו",                          // 42
    "יוחנן|יוח",                              // 43
    "מעשי השליחים|מעשים|מע",                  // 44
    "אל הרומים|רומים|רומאים|רו",              // 45
    "הראשונה אל הקורינתים|קורינתים א|קור״א",  // 46
    "השנייה אל הקורינתים|קורינתים ב|קור״ב",   // 47
    "אל הגלטים|גלטים|גל",                     // 48
    "אל האפסים|אפסים|אפ",                     // 49
    "אל הפיליפים|פיליפים|פיל",                // 50
    "אל הקולוסים|קולוסים|קול",                // 51
    "הראשונה אל התסלוניקים|תסלוניקים א|תס״א", // 52
    "השנייה אל התסלוניקים|תסלוניקים ב|תס״ב",  // 53
    "הראשונה אל טימותיוס|טימותיוס א|טי״א",    // 54
    "השנייה אל טימותיוס|טימותיוס ב|טי״ב",     // 55
    "אל טיטוס|טיטוס|טיט",                     // 56
    "אל פילימון|פילימון|פלמ",                 // 57
    "אל העברים|עברים|עב",                     // 58
    "יעקב|יע",                                // 59
    "פטרוס א|הראשונה לפטרוס|פט״א",            // 60
    "פטרוס ב|השנייה לפטרוס|פט״ב",             // 61
    "יוחנן א|הראשונה ליוחנן|יו״א",            // 62
    "יוחנן ב|השנייה ליוחנן|יו״ב",             // 63
    "יוחנן ג|השלישית ליוחנן|יו״ג",            // 64
    "יהודה|יהוד",                             // 65
    "התגלות|חזון יוחנן|התג",                  // 66
};

// Rows hold the name and, for many books, one shorter form cut from its beginning. Numbered books
// use an ASCII digit and a space, "1 शमूएल", and have no form without the space, so a caller that
// accepts "1शमूएल" has to drop spaces on both sides. Vowel signs carry the difference between
// books: "यहो" is 6, "यूह" is 43 and "यहू" is 65, and the three become the same two consonants
// once combining marks are stripped. Accent folding that helps with Spanish or French names would
// merge books here.
const char* const kHi[66] = {
    "उत्पत्ति|उत्प",           // 1
    "निर्गमन|निर्ग",          // 2
    "लैव्यव्यवस्था|लैव्य",        // 3
    "गिनती|गिन",            // 4
    "व्यवस्थाविवरण|व्यव",      // 5
    "यहोशू|यहो",             // 6
    "न्यायियों|न्याय",         // 7
    "रूत",                   // 8
    "1 शमूएल|1 शमू",          // 9
    "2 शमूएल|2 शमू",          // 10
    "1 राजा|1 रा",          // 11
    "2 राजा|2 रा",          // 12
    "1 इतिहास|1 इति",       // 13
    "2 इतिहास|2 इति",       // 14
    "एज्रा",                 // 15
    "नहेम्याह|नहे",            // 16
    "एस्तेर|एस्ते",             // 17
    "अय्यूब|अय्यू",             // 18
    "भजन संहिता|भजन",        // 19
    "नीतिवचन|नीति",         // 20
    "सभोपदेशक|सभो",          // 21
    "श्रेष्ठगीत|श्रेष्ठ",         // 22
    "यशायाह|यशा",           // 23
    "यिर्मयाह|यिर्म",         // 24
    "विलापगीत|विला",        // 25
    "यहेजकेल|यहेज",            // 26
    "दानिय्येल|दानि",         // 27
    "होशे",                  // 28
    "योएल",                 // 29
    "आमोस",                 // 30
    "ओबद्याह|ओब",            // 31
    "योना",                 // 32
    "मीका",                 // 33
    "नहूम",                  // 34
    "हबक्कूक|हब",             // 35
    "सपन्याह|सप",            // 36
    "हाग्गै|हाग",             // 37
    "जकर्याह|जक",            // 38
    "मलाकी|मला",            // 39
    "मत्ती",                 // 40
    "मरकुस|मर",              // 41
    "लूका",                  // 42
    "यूहन्ना|यूह",             // 43
    "प्रेरितों के काम|प्रेरित",   // 44
    "रोमियों|रोमि",          // 45
    "1 कुरिन्थियों|1 कुरि",     // 46
    "2 कुरिन्थियों|2 कुरि",     // 47
    "गलातियों|गला",          // 48
    "इफिसियों|इफि",          // 49
    "फिलिप्पियों|फिलि",       // 50
    "कुलुस्सियों|कुलु",           // 51
    "1 थिस्सलुनीकियों|1 थिस्स", // 52
    "2 थिस्सलुनीकियों|2 थिस्स", // 53
    "1 तीमुथियुस|1 तीमु",      // 54
    "2 तीमुथियुस|2 तीमु",      // 55
    "तीतुस",                 // 56
    "फिलेमोन|फिले",           // 57
    "इब्रानियों|इब्रा",        // 58
    "याकूब|याकू",             // 59
    "1 पतरस|1 पत",          // 60
    "2 पतरस|2 पत",          // 61
    "1 यूहन्ना|1 यूह",         // 62
    "2 यूहन्ना|2 यूह",         // 63
    "3 यूहन्ना|3 यूह",         // 64
    "यहूदा|यहू",              // 65
    "प्रकाशितवाक्य|प्रका",     // 66
};

// Numbered books have a spaced and a glued abbreviation, "1 Sam" and "1Sam", while the full name
// exists with the space alone. Hyphens belong to the doubled names "Hakim-hakim" in row 7 and "1
// Raja-raja" in row 11; the split leaves them untouched, so a caller that removes punctuation has
// to do so on its input and on the aliases alike. Many short forms begin with Y and are told apart
// by the third letter: "Yes" 23, "Yer" 24 and "Yeh" 26, or "Yos" 6 and "Yoh" 43. Two letters are
// too few for them.
const char* const kId[66] = {
    "Kejadian|Kej",               // 1
    "Keluaran|Kel",               // 2
    "Imamat|Im",                  // 3
    "Bilangan|Bil",               // 4
    "Ulangan|Ul",                 // 5
    "Yosua|Yos",                  // 6
    "Hakim-hakim|Hakim|Hak",      // 7
    "Rut",                        // 8
    "1 Samuel|1 Sam|1Sam",        // 9
    "2 Samuel|2 Sam|2Sam",        // 10
    "1 Raja-raja|1 Raj|1Raj",     // 11
    "2 Raja-raja|2 Raj|2Raj",     // 12
    "1 Tawarikh|1 Taw|1Taw",      // 13
    "2 Tawarikh|2 Taw|2Taw",      // 14
    "Ezra|Ezr",                   // 15
    "Nehemia|Neh",                // 16
    "Ester|Est",                  // 17
    "Ayub|Ayb",                   // 18
    "Mazmur|Mzm",                 // 19
    "Amsal|Ams",                  // 20
    "Pengkhotbah|Pkh",            // 21
    "Kidung Agung|Kid",           // 22
    "Yesaya|Yes",                 // 23
    "Yeremia|Yer",                // 24
    "Ratapan|Rat",                // 25
    "Yehezkiel|Yeh",              // 26
    "Daniel|Dan",                 // 27
    "Hosea|Hos",                  // 28
    "Yoel|Yl",                    // 29
    "Amos|Am",                    // 30
    "Obaja|Ob",                   // 31
    "Yunus|Yun",                  // 32
    "Mikha|Mi",                   // 33
    "Nahum|Nah",                  // 34
    "Habakuk|Hab",                // 35
    "Zefanya|Zef",                // 36
    "Hagai|Hag",                  // 37
    "Zakharia|Za",                // 38
    "Maleakhi|Mal",               // 39
    "Matius|Mat",                 // 40
    "Markus|Mrk",                 // 41
    "Lukas|Luk",                  // 42
    "Yohanes|Yoh",                // 43
    "Kisah Para Rasul|Kisah|Kis", // 44
    "Roma|Rm",                    // 45
    "1 Korintus|1 Kor|1Kor",      // 46
    "2 Korintus|2 Kor|2Kor",      // 47
    "Galatia|Gal",                // 48
    "Efesus|Ef",                  // 49
    "Filipi|Flp",                 // 50
    "Kolose|Kol",                 // 51
    "1 Tesalonika|1 Tes|1Tes",    // 52
    "2 Tesalonika|2 Tes|2Tes",    // 53
    "1 Timotius|1 Tim|1Tim",      // 54
    "2 Timotius|2 Tim|2Tim",      // 55
    "Titus|Tit",                  // 56
    "Filemon|Flm",                // 57
    "Ibrani|Ibr",                 // 58
    "Yakobus|Yak",                // 59
    "1 Petrus|1 Ptr|1Ptr",        // 60
    "2 Petrus|2 Ptr|2Ptr",        // 61
    "1 Yohanes|1 Yoh|1Yoh",       // 62
    "2 Yohanes|2 Yoh|2Yoh",       // 63
    "3 Yohanes|3 Yoh|3Yoh",       // 64
    "Yudas|Yud",                  // 65
    "Wahyu|Why",                  // 66
};

// Rows 52 and 53 are each written as two adjacent literals that the compiler joins. The first half
// ends in "|" and has no comma after it: a comma would add a 67th initialiser, which does not
// compile, and without the "|" two aliases would fuse into "Ⅰテサ1テサ". Numbered books list the
// single characters Ⅰ, Ⅱ and Ⅲ beside ASCII digits, so "Ⅰサム" and "1サム" are separate entries of row
// 9. Different transliterations share a row, like エペソ and エフェソ in row 49. "雅" is book 22 here but
// 59 in kZh, so a lookup must know the language.
const char* const kJa[66] = {
    "創世記|創世|創",                                                                                              // 1
    "出エジプト記|出エジプト|出",                                                                                  // 2
    "レビ記|レビ",                                                                                                 // 3
    "民数記|民数|民",                                                                                              // 4
    "申命記|申命|申",                                                                                              // 5
    "ヨシュア記|ヨシュア|ヨシュ",                                                                                  // 6
    "士師記|士師|士",                                                                                              // 7
    "ルツ記|ルツ",                                                                                                 // 8
    "サムエル記上|サムエル記第一|サムエル上|サム上|第一サムエル|Ⅰサムエル|Ⅰサム|1サム",                            // 9
    "サムエル記下|サムエル記第二|サムエル下|サム下|第二サムエル|Ⅱサムエル|Ⅱサム|2サム",                            // 10
    "列王記上|列王記第一|列王上|王上|第一列王|Ⅰ列王|Ⅰ列|1列",                                                      // 11
    "列王記下|列王記第二|列王下|王下|第二列王|Ⅱ列王|Ⅱ列|2列",                                                      // 12
    "歴代誌上|歴代誌第一|歴代上|代上|第一歴代|Ⅰ歴代|Ⅰ歴|1歴",                                                      // 13
    "歴代誌下|歴代誌第二|歴代下|代下|第二歴代|Ⅱ歴代|Ⅱ歴|2歴",                                                      // 14
    "エズラ記|エズラ|エズ",                                                                                        // 15
    "ネヘミヤ記|ネヘミヤ|ネヘ",                                                                                    // 16
    "エステル記|エステル|エス",                                                                                    // 17
    "ヨブ記|ヨブ",                                                                                                 // 18
    "詩篇|詩編|詩",                                                                                                // 19
    "箴言|箴",                                                                                                     // 20
    "伝道者の書|伝道の書|コヘレトの言葉|コヘレト|伝道|伝|コヘ",                                                    // 21
    "雅歌|雅",                                                                                                     // 22
    "イザヤ書|イザヤ|イザ",                                                                                        // 23
    "エレミヤ書|エレミヤ|エレ",                                                                                    // 24
    "哀歌|哀",                                                                                                     // 25
    "エゼキエル書|エゼキエル|エゼ",                                                                                // 26
    "ダニエル書|ダニエル|ダニ",                                                                                    // 27
    "ホセア書|ホセア|ホセ",                                                                                        // 28
    "ヨエル書|ヨエル|ヨエ",                                                                                        // 29
    "アモス書|アモス|アモ",                                                                                        // 30
    "オバデヤ書|オバデヤ|オバ",                                                                                    // 31
    "ヨナ書|ヨナ",                                                                                                 // 32
    "ミカ書|ミカ",                                                                                                 // 33
    "ナホム書|ナホム|ナホ",                                                                                        // 34
    "ハバクク書|ハバクク|ハバ",                                                                                    // 35
    "ゼパニヤ書|ゼファニヤ書|ゼパニヤ|ゼファニヤ|ゼパ|ゼファ",                                                     // 36
    "ハガイ書|ハガイ|ハガ",                                                                                        // 37
    "ゼカリヤ書|ゼカリヤ|ゼカ",                                                                                    // 38
    "マラキ書|マラキ|マラ",                                                                                        // 39
    "マタイによる福音書|マタイの福音書|マタイ福音書|マタイ伝|マタイ|マタ",                                         // 40
    "マルコによる福音書|マルコの福音書|マルコ福音書|マルコ伝|マルコ|マコ",                                         // 41
    "ルカによる福音書|ルカの福音書|ルカ福音書|ルカ伝|ルカ",                                                        // 42
    "ヨハネによる福音書|ヨハネの福音書|ヨハネ福音書|ヨハネ伝|ヨハネ|ヨハ",                                         // 43
    "使徒行伝|使徒の働き|使徒言行録|使徒|使",                                                                      // 44
    "ローマ人への手紙|ローマの信徒への手紙|ローマ書|ローマ|ロマ",                                                  // 45
    "コリント人への手紙第一|コリント人への第一の手紙|コリントの信徒への手紙一|第一コリント|Ⅰコリント|Ⅰコリ|1コリ", // 46
    "コリント人への手紙第二|コリント人への第二の手紙|コリントの信徒への手紙二|第二コリント|Ⅱコリント|Ⅱコリ|2コリ", // 47
    "ガラテヤ人への手紙|ガラテヤの信徒への手紙|ガラテヤ書|ガラテヤ|ガラ",                                          // 48
    "エペソ人への手紙|エフェソの信徒への手紙|エペソ書|エペソ|エフェソ|エペ|エフェ",                                // 49
    "ピリピ人への手紙|フィリピの信徒への手紙|ピリピ書|ピリピ|フィリピ|ピリ|フィリ",                                // 50
    "コロサイ人への手紙|コロサイの信徒への手紙|コロサイ書|コロサイ|コロ",                                          // 51
    "テサロニケ人への手紙第一|テサロニケ人への第一の手紙|テサロニケの信徒への手紙一|第一テサロニケ|Ⅰテサロニケ|Ⅰテサ|"
    "1テサ", // 52
    "テサロニケ人への手紙第二|テサロニケ人への第二の手紙|テサロニケの信徒への手紙二|第二テサロニケ|Ⅱテサロニケ|Ⅱテサ|"
    "2テサ",                                                                                   // 53
    "テモテへの手紙第一|テモテへの第一の手紙|テモテへの手紙一|第一テモテ|Ⅰテモテ|Ⅰテモ|1テモ", // 54
    "テモテへの手紙第二|テモテへの第二の手紙|テモテへの手紙二|第二テモテ|Ⅱテモテ|Ⅱテモ|2テモ", // 55
    "テトスへの手紙|テトス書|テトス|テト",                                                     // 56
    "ピレモンへの手紙|フィレモンへの手紙|ピレモン書|ピレモン|フィレモン|ピレ|フィレ",          // 57
    "ヘブル人への手紙|ヘブライ人への手紙|ヘブル書|ヘブル|ヘブライ|ヘブ",                       // 58
    "ヤコブの手紙|ヤコブ書|ヤコブ|ヤコ",                                                       // 59
    "ペテロの手紙第一|ペテロの第一の手紙|ペトロの手紙一|第一ペテロ|Ⅰペテロ|Ⅰペテ|1ペテ|Ⅰペト", // 60
    "ペテロの手紙第二|ペテロの第二の手紙|ペトロの手紙二|第二ペテロ|Ⅱペテロ|Ⅱペテ|2ペテ|Ⅱペト", // 61
    "ヨハネの手紙第一|ヨハネの第一の手紙|ヨハネの手紙一|第一ヨハネ|Ⅰヨハネ|Ⅰヨハ|1ヨハ",       // 62
    "ヨハネの手紙第二|ヨハネの第二の手紙|ヨハネの手紙二|第二ヨハネ|Ⅱヨハネ|Ⅱヨハ|2ヨハ",       // 63
    "ヨハネの手紙第三|ヨハネの第三の手紙|ヨハネの手紙三|第三ヨハネ|Ⅲヨハネ|Ⅲヨハ|3ヨハ",       // 64
    "ユダの手紙|ユダ書|ユダ",                                                                  // 65
    "ヨハネの黙示録|黙示録|黙示|黙",                                                           // 66
};

// Numbered books are written with a space in the full name and in the abbreviation, "1 Samuël" and
// "1 Sam"; there is no "1Sam", so glued input needs its spaces normalised by the caller. Row 29
// has "Joël" as its one entry, which leaves no form without the diaeresis. Spelling variants stand
// between the full name and the abbreviation, as in "Mattheüs", "Matteüs", "Matt". "Re" is book 7
// here and book 66 in kEn. "Fil" (50) is also the beginning of "Filem" (57), so a search by prefix
// has to prefer exact hits.
const char* const kNl[66] = {
    "Genesis|Gen",                // 1
    "Exodus|Ex",                  // 2
    "Leviticus|Lev",              // 3
    "Numeri|Num",                 // 4
    "Deuteronomium|Deut",         // 5
    "Jozua|Joz",                  // 6
    "Richteren|Re",               // 7
    "Ruth|Ru",                    // 8
    "1 Samuël|1 Sam",             // 9
    "2 Samuël|2 Sam",             // 10
    "1 Koningen|1 Kon",           // 11
    "2 Koningen|2 Kon",           // 12
    "1 Kronieken|1 Kron",         // 13
    "2 Kronieken|2 Kron",         // 14
    "Ezra|Ezr",                   // 15
    "Nehemia|Neh",                // 16
    "Esther|Est",                 // 17
    "Job",                        // 18
    "Psalmen|Ps",                 // 19
    "Spreuken|Spr",               // 20
    "Prediker|Pred",              // 21
    "Hooglied|Hoogl",             // 22
    "Jesaja|Jes",                 // 23
    "Jeremia|Jer",                // 24
    "Klaagliederen|Klaagl",       // 25
    "Ezechiël|Ez",                // 26
    "Daniël|Dan",                 // 27
    "Hosea|Hos",                  // 28
    "Joël",                       // 29
    "Amos|Am",                    // 30
    "Obadja|Ob",                  // 31
    "Jona|Jon",                   // 32
    "Micha|Mi",                   // 33
    "Nahum|Nah",                  // 34
    "Habakuk|Hab",                // 35
    "Sefanja|Zefanja|Sef",        // 36
    "Haggai|Hag",                 // 37
    "Zacharia|Zach",              // 38
    "Maleachi|Mal",               // 39
    "Mattheüs|Matteüs|Matt",      // 40
    "Markus|Marcus|Mar",          // 41
    "Lukas|Lucas|Luk",            // 42
    "Johannes|Joh",               // 43
    "Handelingen|Hand",           // 44
    "Romeinen|Rom",               // 45
    "1 Korinthiërs|1 Kor",        // 46
    "2 Korinthiërs|2 Kor",        // 47
    "Galaten|Gal",                // 48
    "Efeziërs|Ef",                // 49
    "Filippenzen|Fil",            // 50
    "Kolossenzen|Kol",            // 51
    "1 Thessalonicenzen|1 Thess", // 52
    "2 Thessalonicenzen|2 Thess", // 53
    "1 Timotheüs|1 Tim",          // 54
    "2 Timotheüs|2 Tim",          // 55
    "Titus|Tit",                  // 56
    "Filemon|Filem",              // 57
    "Hebreeën|Hebr",              // 58
    "Jakobus|Jak",                // 59
    "1 Petrus|1 Petr",            // 60
    "2 Petrus|2 Petr",            // 61
    "1 Johannes|1 Joh",           // 62
    "2 Johannes|2 Joh",           // 63
    "3 Johannes|3 Joh",           // 64
    "Judas|Jud",                  // 65
    "Openbaring|Openb|Op",        // 66
};

// Numbers are Roman numerals typed as letters; the books of Moses and some of the epistles also
// have a form with a digit, so "I Ks. Mojżeszowa" and "1 Moj" are both in row 1. Whole aliases
// have to be compared, because a search inside strings misleads: "I J" (62) is the tail of "II J"
// (63) and "III J" (64), and "V Ks. Mojżeszowa" (5) is the tail of "IV Ks. Mojżeszowa" (4). "J"
// alone is book 43, the one alias in this array with a single letter, so a minimum input length of
// two would shut it out.
const char* const kPl[66] = {
    "I Ks. Mojżeszowa|I Mojżeszowa|Rodzaju|Księga Rodzaju|Rdz|1 Moj",                       // 1
    "II Ks. Mojżeszowa|II Mojżeszowa|Wyjścia|Księga Wyjścia|Wj|2 Moj",                      // 2
    "III Ks. Mojżeszowa|III Mojżeszowa|Kapłańska|Księga Kapłańska|Kpł|3 Moj",               // 3
    "IV Ks. Mojżeszowa|IV Mojżeszowa|Liczb|Księga Liczb|Lb|4 Moj",                          // 4
    "V Ks. Mojżeszowa|V Mojżeszowa|Powtórzonego Prawa|Księga Powtórzonego Prawa|Pwt|5 Moj", // 5
    "Jozuego|Ks. Jozuego|Joz",                                                              // 6
    "Sędziów|Ks. Sędziów|Sdz|Sędz",                                                         // 7
    "Rut|Ks. Rut|Rt",                                                                       // 8
    "I Ks. Samuela|I Samuela|I Sam.|I Sm",                                                  // 9
    "II Ks. Samuela|II Samuela|II Sam.|II Sm",                                              // 10
    "I Ks. Królewska|I Królewska|I Krl|I Król.",                                            // 11
    "II Ks. Królewska|II Królewska|II Krl|II Król.",                                        // 12
    "I Ks. Kronik|I Kronik|I Krn|I Kron.",                                                  // 13
    "II Ks. Kronik|II Kronik|II Krn|II Kron.",                                              // 14
    "Ezdrasza|Ks. Ezdrasza|Ezd",                                                            // 15
    "Nehemiasza|Ks. Nehemiasza|Ne|Neh",                                                     // 16
    "Estery|Ks. Estery|Est",                                                                // 17
    "Hioba|Ks. Hioba|Hi|Hiob",                                                              // 18
    "Psalmów|Księga Psalmów|Psalmy|Ps",                                                     // 19
    "Przypowieści|Przypowieści Salomona|Przysłów|Księga Przysłów|Prz",                      // 20
    "Kaznodziei|Kaznodziei Salomona|Kohelet|Koh|Kazn.",                                     // 21
    "Pieśń nad Pieśniami|Pieśń nad pieśniami|Pieśń Salomona|Pnp",                           // 22
    "Izajasza|Ks. Izajasza|Iz",                                                             // 23
    "Jeremiasza|Ks. Jeremiasza|Jr|Jer",                                                     // 24
    "Treny|Lamentacje|Lamentacje Jeremiasza|Lm|Tr",                                         // 25
    "Ezechiela|Ks. Ezechiela|Ez",                                                           // 26
    "Daniela|Ks. Daniela|Dn",                                                               // 27
    "Ozeasza|Ks. Ozeasza|Oz",                                                               // 28
    "Joela|Ks. Joela|Jl",                                                                   // 29
    "Amosa|Ks. Amosa|Am",                                                                   // 30
    "Abdiasza|Ks. Abdiasza|Ab",                                                             // 31
    "Jonasza|Ks. Jonasza|Jon",                                                              // 32
    "Micheasza|Ks. Micheasza|Mi",                                                           // 33
    "Nahuma|Ks. Nahuma|Na",                                                                 // 34
    "Habakuka|Ks. Habakuka|Ha",                                                             // 35
    "Sofoniasza|Ks. Sofoniasza|So",                                                         // 36
    "Aggeusza|Ks. Aggeusza|Ag",                                                             // 37
    "Zachariasza|Ks. Zachariasza|Za",                                                       // 38
    "Malachiasza|Ks. Malachiasza|Ml",                                                       // 39
    "Ewangelia Mateusza|Ew. Mateusza|Mateusza|Ew. Mat.|Mt",                                 // 40
    "Ewangelia Marka|Ew. Marka|Marka|Ew. Mar.|Mk",                                          // 41
    "Ewangelia Łukasza|Ew. Łukasza|Łukasza|Ew. Łuk.|Łk",                                    // 42
    "Ewangelia Jana|Ew. Jana|Jana|Ew. Jan.|J",                                              // 43
    "Dzieje Apostolskie|Dzieje Apostołów|Dzieje|Dz",                                        // 44
    "List do Rzymian|Rzymian|Rz",                                                           // 45
    "I List do Koryntian|I Koryntian|I Kor|1 Kor",                                          // 46
    "II List do Koryntian|II Koryntian|II Kor|2 Kor",                                       // 47
    "List do Galacjan|Galacjan|Ga|Gal",                                                     // 48
    "List do Efezjan|Efezjan|Ef",                                                           // 49
    "List do Filipian|Filipian|Flp",                                                        // 50
    "List do Kolosan|Kolosan|Kol",                                                          // 51
    "I List do Tesaloniczan|I Tesaloniczan|I Tes|1 Tes",                                    // 52
    "II List do Tesaloniczan|II Tesaloniczan|II Tes|2 Tes",                                 // 53
    "I List do Tymoteusza|I Tymoteusza|I Tym|1 Tm",                                         // 54
    "II List do Tymoteusza|II Tymoteusza|II Tym|2 Tm",                                      // 55
    "List do Tytusa|Tytusa|Tt|Tyt",                                                         // 56
    "List do Filemona|Filemona|Flm",                                                        // 57
    "List do Hebrajczyków|Hebrajczyków|Hbr",                                                // 58
    "List Jakuba|Jakuba|Jk|Jak",                                                            // 59
    "I List Piotra|I Piotra|I P|I Ptr",                                                     // 60
    "II List Piotra|II Piotra|II P|II Ptr",                                                 // 61
    "I List Jana|I Jana|I J|I Jan",                                                         // 62
    "II List Jana|II Jana|II J|II Jan",                                                     // 63
    "III List Jana|III Jana|III J|III Jan",                                                 // 64
    "List Judy|Judy|Jud|Jd",                                                                // 65
    "Objawienie Jana|Objawienie|Apokalipsa|Obj|Ap",                                         // 66
};

// Rows 18 and 43 hold one entry each, "Jó" and "João", so their split gives a list of one and a
// caller cannot count on a second alias. "Jn" is book 32 here, though it is 43 in kEn, kEs and
// kFr. Spellings with and without an accent share a row, "Oséias" and "Oseias" in 28, "Miquéias"
// and "Miqueias" in 33. Row 44 leads with "Atos" and puts "Atos dos Apóstolos" second: the first
// entry is the name to show, not the longest form. The array is registered as "pt", which a
// regional code such as "pt-BR" does not match.
const char* const kPt[66] = {
    "Gênesis|Gên.|Gn",                           // 1
    "Êxodo|Êx.|Ex",                              // 2
    "Levítico|Lev.|Lv",                          // 3
    "Números|Núm.|Nm",                           // 4
    "Deuteronômio|Deut.|Dt",                     // 5
    "Josué|Jos.|Js",                             // 6
    "Juízes|Juí.|Jz",                            // 7
    "Rute|Rt",                                   // 8
    "1 Samuel|1 Sam.|1 Sm|1Sm",                  // 9
    "2 Samuel|2 Sam.|2 Sm|2Sm",                  // 10
    "1 Reis|1 Rs|1Rs",                           // 11
    "2 Reis|2 Rs|2Rs",                           // 12
    "1 Crônicas|1 Crôn.|1 Cr|1Cr",               // 13
    "2 Crônicas|2 Crôn.|2 Cr|2Cr",               // 14
    "Esdras|Esd.|Ed",                            // 15
    "Neemias|Neem.|Ne",                          // 16
    "Ester|Est.|Et",                             // 17
    "Jó",                                        // 18
    "Salmos|Sal.|Sl",                            // 19
    "Provérbios|Prov.|Pv",                       // 20
    "Eclesiastes|Ecl.|Ec",                       // 21
    "Cânticos|Cantares|Cântico dos Cânticos|Ct", // 22
    "Isaías|Isa.|Is",                            // 23
    "Jeremias|Jer.|Jr",                          // 24
    "Lamentações|Lam.|Lm",                       // 25
    "Ezequiel|Ezeq.|Ez",                         // 26
    "Daniel|Dan.|Dn",                            // 27
    "Oséias|Oseias|Os",                          // 28
    "Joel|Jl",                                   // 29
    "Amós|Am",                                   // 30
    "Obadias|Obad.|Ob",                          // 31
    "Jonas|Jon.|Jn",                             // 32
    "Miquéias|Miqueias|Mq",                      // 33
    "Naum|Na",                                   // 34
    "Habacuque|Hab.|Hc",                         // 35
    "Sofonias|Sof.|Sf",                          // 36
    "Ageu|Ag",                                   // 37
    "Zacarias|Zac.|Zc",                          // 38
    "Malaquias|Mal.|Ml",                         // 39
    "Mateus|Mat.|Mt",                            // 40
    "Marcos|Mar.|Mc",                            // 41
    "Lucas|Luc.|Lc",                             // 42
    "João",                                      // 43
    "Atos|Atos dos Apóstolos|At",                // 44
    "Romanos|Rom.|Rm",                           // 45
    "1 Coríntios|1 Cor.|1 Co|1Co",               // 46
    "2 Coríntios|2 Cor.|2 Co|2Co",               // 47
    "Gálatas|Gál.|Gl",                           // 48
    "Efésios|Efés.|Ef",                          // 49
    "Filipenses|Filip.|Fp",                      // 50
    "Colossenses|Col.|Cl",                       // 51
    "1 Tessalonicenses|1 Tess.|1 Ts|1Ts",        // 52
    "2 Tessalonicenses|2 Tess.|2 Ts|2Ts",        // 53
    "1 Timóteo|1 Tim.|1 Tm|1Tm",                 // 54
    "2 Timóteo|2 Tim.|2 Tm|2Tm",                 // 55
    "Tito|Tt",                                   // 56
    "Filemom|Filem.|Fm",                         // 57
    "Hebreus|Heb.|Hb",                           // 58
    "Tiago|Tg",                                  // 59
    "1 Pedro|1 Ped.|1 Pe|1Pe",                   // 60
    "2 Pedro|2 Ped.|2 Pe|2Pe",                   // 61
    "1 João|1 Jo|1Jo",                           // 62
    "2 João|2 Jo|2Jo",                           // 63
    "3 João|3 Jo|3Jo",                           // 64
    "Judas|Jd",                                  // 65
    "Apocalipse|Apoc.|Ap",                       // 66
};

// Books 9 to 12 are counted as one series, "1 Царств" to "4 Царств", so the digit in the name is
// not the one other languages use: "3 Царств" is book 11. The last entries of these rows give the
// other count, "1 Самуила" in row 9 and "1 Царей" in row 11. As a result "1 Цар" is book 9 but
// also the beginning of "1 Царей", book 11, and a prefix search meets both. kUk has the same
// letters "1 Цар" at book 11. Gospels are listed with and without the preposition, "От Марка" and
// "Марк".
const char* const kRu[66] = {
    "Бытие|Быт",                           // 1
    "Исход|Исх",                           // 2
    "Левит|Лев",                           // 3
    "Числа|Чис",                           // 4
    "Второзаконие|Втор",                   // 5
    "Иисус Навин|Книга Иисуса Навина|Нав", // 6
    "Судьи|Книга Судей|Суд",               // 7
    "Руфь|Руф",                            // 8
    "1 Царств|1 Цар|1 Самуила",            // 9
    "2 Царств|2 Цар|2 Самуила",            // 10
    "3 Царств|3 Цар|1 Царей",              // 11
    "4 Царств|4 Цар|2 Царей",              // 12
    "1 Паралипоменон|1 Пар|1 Летопись",    // 13
    "2 Паралипоменон|2 Пар|2 Летопись",    // 14
    "Ездра|Езд",                           // 15
    "Неемия|Неем",                         // 16
    "Есфирь|Есф",                          // 17
    "Иов",                                 // 18
    "Псалтирь|Псалмы|Пс",                  // 19
    "Притчи|Прит",                         // 20
    "Екклесиаст|Еккл",                     // 21
    "Песнь Песней|Песн",                   // 22
    "Исаия|Ис",                            // 23
    "Иеремия|Иер",                         // 24
    "Плач Иеремии|Плач",                   // 25
    "Иезекииль|Иез",                       // 26
    "Даниил|Дан",                          // 27
    "Осия|Ос",                             // 28
    "Иоиль|Иоил",                          // 29
    "Амос|Ам",                             // 30
    "Авдий|Авд",                           // 31
    "Иона|Ион",                            // 32
    "Михей|Мих",                           // 33
    "Наум",                                // 34
    "Аввакум|Авв",                         // 35
    "Софония|Соф",                         // 36
    "Аггей|Агг",                           // 37
    "Захария|Зах",                         // 38
    "Малахия|Мал",                         // 39
    "От Матфея|Матфей|Мф",                 // 40
    "От Марка|Марк|Мк",                    // 41
    "От Луки|Лука|Лк",                     // 42
    "От Иоанна|Иоанн|Ин",                  // 43
    "Деяния|Деяния апостолов|Деян",        // 44
    "Римлянам|К Римлянам|Рим",             // 45
    "1 Коринфянам|1 Кор",                  // 46
    "2 Коринфянам|2 Кор",                  // 47
    "Галатам|К Галатам|Гал",               // 48
    "Ефесянам|К Ефесянам|Еф",              // 49
    "Филиппийцам|К Филиппийцам|Флп",       // 50
    "Колоссянам|К Колоссянам|Кол",         // 51
    "1 Фессалоникийцам|1 Фес",             // 52
    "2 Фессалоникийцам|2 Фес",             // 53
    "1 Тимофею|1 Тим",                     // 54
    "2 Тимофею|2 Тим",                     // 55
    "Титу|К Титу|Тит",                     // 56
    "Филимону|К Филимону|Флм",             // 57
    "Евреям|К Евреям|Евр",                 // 58
    "Иакова|Иак",                          // 59
    "1 Петра|1 Пет",                       // 60
    "2 Петра|2 Пет",                       // 61
    "1 Иоанна|1 Ин",                       // 62
    "2 Иоанна|2 Ин",                       // 63
    "3 Иоанна|3 Ин",                       // 64
    "Иуды|Иуд",                            // 65
    "Откровение|Апокалипсис|Откр",         // 66
};

// Numbered books use an ASCII digit and a space in both the name and the short form, "1 சாமுவேல்"
// and "1 சாமு". Row 44 puts the shorter name first and the longer title second, because the first
// entry counts as the name. Signs that follow a consonant belong to it and tell books apart:
// "யோவான்" (43) and "யோவேல்" (29) part at the vowel sign after வ. A short form can end in such a
// sign, like "மத்" in row 40, which takes three UTF-16 units for two visible letters, so cutting
// aliases by length can change them.
const char* const kTa[66] = {
    "ஆதியாகமம்|ஆதி",                         // 1
    "யாத்திராகமம்|யாத்",                       // 2
    "லேவியராகமம்|லேவி",                      // 3
    "எண்ணாகமம்|எண்",                           // 4
    "உபாகமம்|உபா",                           // 5
    "யோசுவா|யோசு",                          // 6
    "நியாயாதிபதிகள்|நியா",                   // 7
    "ரூத்",                                  // 8
    "1 சாமுவேல்|1 சாமு",                     // 9
    "2 சாமுவேல்|2 சாமு",                     // 10
    "1 இராஜாக்கள்|1 இரா",                     // 11
    "2 இராஜாக்கள்|2 இரா",                     // 12
    "1 நாளாகமம்|1 நாளா",                     // 13
    "2 நாளாகமம்|2 நாளா",                     // 14
    "எஸ்றா",                                 // 15
    "நெகேமியா|நெகே",                        // 16
    "எஸ்தர்",                                 // 17
    "யோபு",                                 // 18
    "சங்கீதம்|சங்",                             // 19
    "நீதிமொழிகள்|நீதி",                        // 20
    "பிரசங்கி|பிர",                          // 21
    "உன்னதப்பாட்டு|உன்ன",                       // 22
    "ஏசாயா|ஏசா",                            // 23
    "எரேமியா|எரே",                          // 24
    "புலம்பல்|புல",                           // 25
    "எசேக்கியேல்|எசே",                        // 26
    "தானியேல்|தானி",                         // 27
    "ஓசியா|ஓசி",                            // 28
    "யோவேல்",                                // 29
    "ஆமோஸ்",                                 // 30
    "ஒபதியா|ஒப",                            // 31
    "யோனா",                                 // 32
    "மீகா",                                  // 33
    "நாகூம்",                                // 34
    "ஆபகூக்|ஆப",                             // 35
    "செப்பனியா|செப்",                         // 36
    "ஆகாய்",                                 // 37
    "சகரியா|சக",                            // 38
    "மல்கியா|மல்",                            // 39
    "மத்தேயு|மத்",                            // 40
    "மாற்கு|மாற்",                            // 41
    "லூக்கா|லூக்",                            // 42
    "யோவான்|யோவா",                           // 43
    "அப்போஸ்தலர்|அப்போஸ்தலருடைய நடபடிகள்|அப்",     // 44
    "ரோமர்|ரோம",                             // 45
    "1 கொரிந்தியர்|1 கொரி",                   // 46
    "2 கொரிந்தியர்|2 கொரி",                   // 47
    "கலாத்தியர்|கலா",                         // 48
    "எபேசியர்|எபே",                          // 49
    "பிலிப்பியர்|பிலி",                       // 50
    "கொலோசெயர்|கொலோ",                        // 51
    "1 தெசலோனிக்கேயர்|1 தெச",                 // 52
    "2 தெசலோனிக்கேயர்|2 தெச",                 // 53
    "1 தீமோத்தேயு|1 தீமோ",                     // 54
    "2 தீமோத்தேயு|2 தீமோ",                     // 55
    "தீத்து",                                 // 56
    "பிலேமோன்|பிலே",                         // 57
    "எபிரெயர்|எபி",                          // 58
    "யாக்கோபு|யாக்",                          // 59
    "1 பேதுரு|1 பேது",                      // 60
    "2 பேதுரு|2 பேது",                      // 61
    "1 யோவான்|1 யோவா",                       // 62
    "2 யோவான்|2 யோவா",                       // 63
    "3 யோவான்|3 யோவா",                       // 64
    "யூதா",                                 // 65
    "வெளிப்படுத்தின விசேஷம்|வெளிப்படுத்தல்|வெளி", // 66
};

// Rows 50 and 66 contain the plain ASCII apostrophe, "До филип'ян" and "Об'явлення"; input typed
// with U+2019 is a different string until the caller maps one to the other. Books 9 to 12 are two
// pairs, "1 Самуїлова" at 9 and "1 Царів" at 11, so "1 Цар" is 11 here although kRu has it at 9.
// In numbered letters the preposition follows the digit, "1 до коринтян", and the second entry
// leaves it out, "1 Коринтян"; dropping a leading preposition would therefore help with "До
// римлян" but not with these.
const char* const kUk[66] = {
    "Буття|Бут",                           // 1
    "Вихід|Вих",                           // 2
    "Левит|Лев",                           // 3
    "Числа|Чис",                           // 4
    "Повторення Закону|Второзаконня|Повт", // 5
    "Ісус Навин|Єгошуа|Нав",               // 6
    "Судді|Суд",                           // 7
    "Рут",                                 // 8
    "1 Самуїлова|1 Сам",                   // 9
    "2 Самуїлова|2 Сам",                   // 10
    "1 Царів|1 Цар",                       // 11
    "2 Царів|2 Цар",                       // 12
    "1 Хронік|1 Хр",                       // 13
    "2 Хронік|2 Хр",                       // 14
    "Ездра|Езд",                           // 15
    "Неемія|Неем",                         // 16
    "Естер|Ест",                           // 17
    "Йов",                                 // 18
    "Псалми|Пс",                           // 19
    "Приповісті|Прип",                     // 20
    "Екклезіяст|Проповідник|Екл",          // 21
    "Пісня над піснями|Пісн",              // 22
    "Ісая|Іс",                             // 23
    "Єремія|Єр",                           // 24
    "Плач Єремії|Плач",                    // 25
    "Єзекіїль|Єз",                         // 26
    "Даниїл|Дан",                          // 27
    "Осія|Ос",                             // 28
    "Йоіл",                                // 29
    "Амос|Ам",                             // 30
    "Овдій|Овд",                           // 31
    "Йона|Йон",                            // 32
    "Михей|Мих",                           // 33
    "Наум",                                // 34
    "Авакум|Ав",                           // 35
    "Софонія|Соф",                         // 36
    "Огій|Ог",                             // 37
    "Захарія|Зах",                         // 38
    "Малахія|Мал",                         // 39
    "Від Матвія|Матвій|Мт",                // 40
    "Від Марка|Марко|Мк",                  // 41
    "Від Луки|Лука|Лк",                    // 42
    "Від Івана|Іван|Ів",                   // 43
    "Дії апостолів|Дії",                   // 44
    "До римлян|Римлян|Рим",                // 45
    "1 до коринтян|1 Коринтян|1 Кор",      // 46
    "2 до коринтян|2 Коринтян|2 Кор",      // 47
    "До галатів|Галатів|Гал",              // 48
    "До ефесян|Ефесян|Еф",                 // 49
    "До филип'ян|Филип'ян|Флп",            // 50
    "До колоссян|Колоссян|Кол",            // 51
    "1 до солунян|1 Солунян|1 Сол",        // 52
    "2 до солунян|2 Солунян|2 Сол",        // 53
    "1 до Тимофія|1 Тимофія|1 Тим",        // 54
    "2 до Тимофія|2 Тимофія|2 Тим",        // 55
    "До Тита|Тита|Тит",                    // 56
    "До Филимона|Филимона|Флм",            // 57
    "До євреїв|Євреїв|Євр",                // 58
    "Якова|Як",                            // 59
    "1 Петра|1 Пет",                       // 60
    "2 Петра|2 Пет",                       // 61
    "1 Івана|1 Ів",                        // 62
    "2 Івана|2 Ів",                        // 63
    "3 Івана|3 Ів",                        // 64
    "Юди|Юд",                              // 65
    "Об'явлення|Одкровення|Об",            // 66
};

// The names are in traditional characters, so simplified input such as 创 has to be converted
// before it can match row 1. Paired books are told apart by a character and not by a digit: 上 and
// 下 in rows 9 to 14, 前 and 後 in the letters. Many one-character forms are not the first character
// of the name, because several names begin alike: rows 6, 18, 29 and 32 start with 約 but use 書, 伯,
// 珥 and 拿, which leaves 約 for book 43. In the same way 雅 is book 59, and 雅歌, book 22, uses 歌.
const char* const kZh[66] = {
    "創世記|創世|創",         // 1
    "出埃及記|出埃及|出",     // 2
    "利未記|利未|利",         // 3
    "民數記|民數|民",         // 4
    "申命記|申命|申",         // 5
    "約書亞記|約書亞|書",     // 6
    "士師記|士師|士",         // 7
    "路得記|路得|得",         // 8
    "撒母耳記上|撒上",        // 9
    "撒母耳記下|撒下",        // 10
    "列王紀上|王上",          // 11
    "列王紀下|王下",          // 12
    "歷代志上|代上",          // 13
    "歷代志下|代下",          // 14
    "以斯拉記|以斯拉|拉",     // 15
    "尼希米記|尼希米|尼",     // 16
    "以斯帖記|以斯帖|斯",     // 17
    "約伯記|約伯|伯",         // 18
    "詩篇|詩",                // 19
    "箴言|箴",                // 20
    "傳道書|傳",              // 21
    "雅歌|歌",                // 22
    "以賽亞書|以賽亞|賽",     // 23
    "耶利米書|耶利米|耶",     // 24
    "耶利米哀歌|哀歌|哀",     // 25
    "以西結書|以西結|結",     // 26
    "但以理書|但以理|但",     // 27
    "何西阿書|何西阿|何",     // 28
    "約珥書|約珥|珥",         // 29
    "阿摩司書|阿摩司|摩",     // 30
    "俄巴底亞書|俄巴底亞|俄", // 31
    "約拿書|約拿|拿",         // 32
    "彌迦書|彌迦|彌",         // 33
    "那鴻書|那鴻|鴻",         // 34
    "哈巴谷書|哈巴谷|哈",     // 35
    "西番雅書|西番雅|番",     // 36
    "哈該書|哈該|該",         // 37
    "撒迦利亞書|撒迦利亞|亞", // 38
    "瑪拉基書|瑪拉基|瑪",     // 39
    "馬太福音|馬太|太",       // 40
    "馬可福音|馬可|可",       // 41
    "路加福音|路加|路",       // 42
    "約翰福音|約翰|約",       // 43
    "使徒行傳|行傳|徒",       // 44
    "羅馬書|羅馬|羅",         // 45
    "哥林多前書|林前",        // 46
    "哥林多後書|林後",        // 47
    "加拉太書|加拉太|加",     // 48
    "以弗所書|以弗所|弗",     // 49
    "腓立比書|腓立比|腓",     // 50
    "歌羅西書|歌羅西|西",     // 51
    "帖撒羅尼迦前書|帖前",    // 52
    "帖撒羅尼迦後書|帖後",    // 53
    "提摩太前書|提前",        // 54
    "提摩太後書|提後",        // 55
    "提多書|提多|多",         // 56
    "腓利門書|腓利門|門",     // 57
    "希伯來書|希伯來|來",     // 58
    "雅各書|雅各|雅",         // 59
    "彼得前書|彼前",          // 60
    "彼得後書|彼後",          // 61
    "約翰一書|約壹|約一",     // 62
    "約翰二書|約貳|約二",     // 63
    "約翰三書|約參|約三",     // 64
    "猶大書|猶大|猶",         // 65
    "啟示錄|啟",              // 66
};

// Ties a language code to its array so that the languages can be walked in one loop. The struct
// holds two bare pointers and owns nothing; both point to static data that lives as long as the
// program. The length of the array is lost when it becomes a pointer, so the count of 66 is a rule
// that each registered array has to keep.
struct LanguageRows
{
    // Becomes the key of the parsed table, where it is compared exactly, so "en" and "EN" would be
    // two languages. It has to stay ASCII, since it is read through QLatin1String, one byte per
    // character.
    const char* lang;
    // Points to the first of 66 UTF-8 strings, with book 1 at index 0. The order is the only link
    // between a string and its book; the numbers beside the rows are comments, so a row put in or
    // taken out shifts the books after it without an error as long as the total does not exceed
    // 66.
    const char* const* rows;
};

// Registers the languages: an array without an entry here is not parsed and is reported by neither
// public function. The order, by code, is also the order in which builtInAliasLanguages returns
// them. A code must not occur twice, because the later rows would replace the earlier ones in the
// hash while the language list would show the code two times. The arrays have to be declared above
// this point.
const LanguageRows kLanguages[] = {
    {"ar", kAr}, {"de", kDe}, {"en", kEn}, {"es", kEs}, {"fr", kFr}, {"he", kHe}, {"hi", kHi}, {"id", kId},
    {"ja", kJa}, {"nl", kNl}, {"pl", kPl}, {"pt", kPt}, {"ru", kRu}, {"ta", kTa}, {"uk", kUk}, {"zh", kZh},
};

// One name per book with no "|" in it, read at book - 1. This array is not in kLanguages, so it is
// neither split nor part of the alias lists. Each name also occurs in the same row of kHe, though
// not always first: for book 46 kHe begins with "הראשונה אל הקורינתים" and has "קורינתים א"
// second, and for book 45 "רומאים" comes third. When a name changes here, add it to the kHe row as
// well if the name shown is to remain findable as an alias.
const char* const kHebrewCommon[66] = {
    "בראשית",       // 1
    "שמות",         // 2
    "ויקרא",        // 3
    "במדבר",        // 4
    "דברים",        // 5
    "יהושע",        // 6
    "שופטים",       // 7
    "רות",          // 8
    "שמואל א",      // 9
    "שמואל ב",      // 10
    "מלכים א",      // 11
    "מלכים ב",      // 12
    "דברי הימים א", // 13
    "דברי הימים ב", // 14
    "עזרא",         // 15
    "נחמיה",        // 16
    "אסתר",         // 17
    "איוב",         // 18
    "תהילים",       // 19
    "משלי",         // 20
    "קהלת",         // 21
    "שיר השירים",   // 22
    "ישעיהו",       // 23
    "ירמיהו",       // 24
    "איכה",         // 25
    "יחזקאל",       // 26
    "דניאל",        // 27
    "הושע",         // 28
    "יואל",         // 29
    "עמוס",         // 30
    "עובדיה",       // 31
    "יונה",         // 32
    "מיכה",         // 33
    "נחום",         // 34
    "חבקוק",        // 35
    "צפניה",        // 36
    "חגי",          // 37
    "זכריה",        // 38
    "מלאכי",        // 39
    "מתי",          // 40
    "מרקוס",        // 41
    "לוקאס",        // 42
    "יוחנן",        // 43
    "מעשים",        // 44
    "רומאים",       // 45
    "קורינתים א",   // 46
    "קורינתים ב",   // 47
    "גלטים",        // 48
    "אפסים",        // 49
    "פיליפים",      // 50
    "קולוסים",      // 51
    "תסלוניקים א",  // 52
    "תסלוניקים ב",  // 53
    "טימותיוס א",   // 54
    "טימותיוס ב",   // 55
    "טיטוס",        // 56
    "פילימון",      // 57
    "עברים",        // 58
    "יעקב",         // 59
    "פטרוס א",      // 60
    "פטרוס ב",      // 61
    "יוחנן א",      // 62
    "יוחנן ב",      // 63
    "יוחנן ג",      // 64
    "יהודה",        // 65
    "התגלות",       // 66
};

// Does the whole conversion in one go: 16 languages with 66 rows each, 1056 strings split. The row
// "Job|Jb|JOB" of kEn, at index 17, becomes the list "Job", "Jb", "JOB" for book 18. Entries are
// stored just as written, with no trimming and no change of case or accents, so a space next to a
// "|" would become part of the alias. Go through tables() to use the result, since a direct call
// repeats the work and returns a separate copy.
QHash<QString, QList<QStringList>> parseAll()
{
    // The key is the language code. The value is a list with one inner list per book, and the
    // inner order is that of the row, which keeps the full name at index 0.
    QHash<QString, QList<QStringList>> tables;
    for (const LanguageRows& language : kLanguages) {
        // Starts empty for each language, so that the index in the list is book - 1 for that
        // language; a list shared between the turns of the loop would put the second language's
        // book 1 at index 66.
        QList<QStringList> rows;
        // Makes room for the 66 rows up front, which saves regrowing during the appends. The list
        // is still empty afterwards, so the rows have to be appended and not assigned by index.
        rows.reserve(66);
        // The bound is written out because the pointer carries no length. An array declared with
        // 66 places but given fewer strings ends in null pointers; QString::fromUtf8 turns those
        // into empty strings, and the split then yields a list with one empty alias. The split
        // keeps empty parts in general, so a doubled or trailing "|" would also add an empty alias
        // to the book. The bytes are decoded before splitting, which keeps letters of several
        // bytes whole.
        for (int book = 0; book < 66; ++book)
            rows.append(QString::fromUtf8(language.rows[book]).split(QLatin1Char('|')));
        // Stores the finished list under the code. Qt lists share their data until one of them is
        // changed, so the insert does not copy the 66 rows, and the local list simply lets go of
        // its share at the end of the turn.
        tables.insert(QLatin1String(language.lang), rows);
    }
    return tables;
}

// The single access point to the parsed table. It returns the same object on each call, and as a
// const reference, which builtInAliases depends on twice: it compares iterators from separate
// calls and passes on a reference to a list inside the hash. Returning by value would break both.
const QHash<QString, QList<QStringList>>& tables()
{
    // A static inside a function is set up at the first call, so a program that does not ask for
    // aliases does not pay for the parsing. C++ guarantees that it happens once: if several
    // threads arrive together, one parses and the others wait. The table has no dependence on
    // other run-time state, because the arrays behind it are constants, so an early call from
    // another static initialiser works too.
    static const QHash<QString, QList<QStringList>> parsed = parseAll();
    return parsed;
}

} // namespace

// Gives 66 lists for a registered code, with book n at index n - 1 and the full name first in each
// list, or an empty list for a code that is not registered. Test for emptiness before indexing.
// For example, index 42 of "en" begins with "John", which is book 43. The code is compared as a
// whole, so a region suffix or capitals have to be removed beforehand. The reference stays valid
// while the program runs, and the first call for whatever code parses the full set of languages.
const QList<QStringList>& builtInAliases(const QString& lang)
{
    // Gives the unknown code something lasting to refer to. The function returns a reference, so
    // an empty list created in the return statement would be destroyed before the caller could
    // read it.
    static const QList<QStringList> none;
    // Looks the code up without adding it, so an unknown code leaves the table as it was. The end
    // iterator in the next statement comes from a second call to tables(); comparing the two is
    // valid only because both calls return the same hash.
    const auto found = tables().constFind(lang);
    // The test has to come first, since reading through the end iterator is undefined. Both
    // choices name objects that already exist and have the same type, so the result is bound as a
    // reference and no list is copied.
    return found == tables().constEnd() ? none : *found;
}

// Lists the registered codes in the order of kLanguages, "ar" first and "zh" last. Taking them
// from the keys of the parsed hash would lose this order, as QHash keeps none, and would set off
// the parsing just to name the languages. Each code returned here is one for which builtInAliases
// gives a list that is not empty.
QStringList builtInAliasLanguages()
{
    // Built anew on each call and returned by value, so the caller may sort or change it without
    // touching the registered languages.
    QStringList codes;
    for (const LanguageRows& language : kLanguages)
        codes << QLatin1String(language.lang);
    return codes;
}

// Gives the plain Hebrew name for a book number from 1 to 66, and an empty string for other
// numbers, so a caller has to handle the empty result if its number may be out of range. The
// result can differ from the first alias for "he": for book 44 this returns "מעשים", while the
// alias list begins with "מעשי השליחים". It does not use tables(), so calling it does not parse
// the alias lists.
QString hebrewCommonName(int book)
{
    // Has to run before the array is read: book 0 would become index -1 and book 67 index 66, one
    // place before the array and one place past its end.
    if (book < 1 || book > 66)
        return {};
    // Books count from 1 and the array from 0, so book 1 reads index 0 and book 66 reads index 65.
    // The bytes are UTF-8, in which a Hebrew letter takes two; the QLatin1String used for the
    // language codes would turn each byte into a character of its own.
    return QString::fromUtf8(kHebrewCommon[book - 1]);
}

} // namespace qf
