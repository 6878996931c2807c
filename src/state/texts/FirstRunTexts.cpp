/*
 * Answers first-run text lookups from a table compiled into the program. A lookup finds the row of
 * the language, turns the key into a position through a separate key list and takes the text at
 * that position. firstRunText() adds the fallbacks on top and fills the placeholders last, so they
 * are filled whichever source the text came from.
 */
#include "state/texts/FirstRunTexts.h"

#include <array>

#include "state/texts/EnglishTexts.h"

using namespace Qt::StringLiterals;

namespace qf {

namespace {

// A key's position here is the position of its text in every row: "app.back" has index 8, which is
// "Zurück" in the German row. A key moved, added or removed needs the same change in all rows, and
// the size must stay equal to that of Row::texts.
constexpr std::array<const char*, 12> kKeys = {
    "app.first_run_choose",  "app.first_run_continue",    "app.first_run_more",
    "app.first_run_later",   "app.first_run_start",       "app.first_run_waits",
    "app.first_run_library", "app.first_run_not_offered", "app.back",
    "app.start_loading",     "app.start_opening",         "app.base_preparing",
};

// One language of the table. The pointers refer to string literals, which last as long as the
// program, so nothing here is owned or freed. A row given fewer than twelve texts would still
// compile, with null pointers at its end; those would come out as empty strings that count as
// found and so hold back the English fallback.
struct Row
{
    const char* code;
    // The language's name in that language, kept apart from the texts because its key "name" is
    // not in kKeys.
    const char* name;
    std::array<const char*, 12> texts;
};

// UTF-8 literals; keys in the order of kKeys.
const Row kTable[] = {
    {"ar",
     "العربية",
     {"اختر اللغة التي تقرأ بها.", "متابعة", "أناجيل أخرى للاحتفاظ بها على هذا الجهاز",
      "يمكنك تغيير هذا لاحقًا في الإعدادات.", "ابدأ القراءة",
      "سيتم تنزيل {name} عند توفر اتصال. حتى ذلك الحين يُعرض الكتاب المقدس بالإنجليزية.",
      "يمكنك الحصول على المزيد من الأناجيل لاحقًا في المكتبة.", "لا يمكن تنزيل {name} من الموقع الآن. اختر لغة أخرى.",
      "رجوع", "جارٍ تحميل نص الكتاب المقدس: {done} من {total} ميغابايت", "جارٍ فتح الكتاب المقدس…",
      "جارٍ تجهيز الكتاب المقدس"}},
    {"de",
     "Deutsch",
     {"Wählen Sie die Sprache, in der Sie lesen.", "Weiter", "Weitere Bibeln auf diesem Gerät",
      "Sie können das später in den Einstellungen ändern.", "Lesen beginnen",
      "{name} wird heruntergeladen, sobald eine Verbindung besteht. Bis dahin wird die englische Bibel gezeigt.",
      "Weitere Bibeln erhalten Sie später in der Bibliothek.",
      "{name} kann gerade nicht von der Website geladen werden. Wählen Sie eine andere Sprache.", "Zurück",
      "Bibeltext wird geladen: {done} von {total} MB", "Die Bibel wird geöffnet…", "Die Bibel wird vorbereitet"}},
    {"en",
     "English",
     {"Choose the language you read in.", "Continue", "Other Bibles to keep on this device",
      "You can change this later in Settings.", "Start reading",
      "{name} will download when there is a connection. Until then the English Bible is shown.",
      "You can get more Bibles later in the Library.",
      "{name} cannot be downloaded from the website right now. Choose another language.", "Back",
      "Loading the Bible text: {done} of {total} MB", "Opening the Bible…", "Getting the Bible ready"}},
    {"es",
     "Español",
     {"Elige el idioma en el que lees.", "Continuar", "Otras Biblias para guardar en este dispositivo",
      "Puedes cambiarlo más tarde en Ajustes.", "Empezar a leer",
      "{name} se descargará cuando haya conexión. Mientras tanto se muestra la Biblia en inglés.",
      "Puedes conseguir más Biblias más tarde en la Biblioteca.",
      "{name} no se puede descargar del sitio web ahora mismo. Elige otro idioma.", "Atrás",
      "Cargando el texto de la Biblia: {done} de {total} MB", "Abriendo la Biblia…", "Preparando la Biblia"}},
    {"fr",
     "Français",
     {"Choisissez la langue dans laquelle vous lisez.", "Continuer", "Autres Bibles à garder sur cet appareil",
      "Vous pourrez changer cela plus tard dans les Réglages.", "Commencer la lecture",
      "{name} sera téléchargée dès qu’une connexion sera disponible. D’ici là, la Bible anglaise est affichée.",
      "Vous pourrez obtenir d’autres Bibles plus tard dans la Bibliothèque.",
      "{name} ne peut pas être téléchargée depuis le site pour le moment. Choisissez une autre langue.", "Retour",
      "Chargement du texte de la Bible : {done} sur {total} Mo", "Ouverture de la Bible…", "Préparation de la Bible"}},
    {"he",
     "עברית",
     {"בחרו את השפה שבה אתם קוראים.", "המשך", "תנ״כים נוספים לשמירה במכשיר זה", "אפשר לשנות זאת מאוחר יותר בהגדרות.",
      "התחלת קריאה", "{name} יורד כשיהיה חיבור. עד אז מוצג התנ״ך באנגלית.",
      "אפשר להשיג תנ״כים נוספים מאוחר יותר בספרייה.", "לא ניתן להוריד את {name} מהאתר כרגע. בחרו שפה אחרת.", "חזרה",
      "טוען את טקסט התנ״ך: {done} מתוך {total} MB", "פותח את התנ״ך…", "מכין את התנ״ך"}},
    {"ja",
     "日本語",
     {"読む言語を選んでください。", "続ける", "この端末に保存するほかの聖書", "これは後で設定から変更できます。",
      "読み始める", "{name} は接続できたときにダウンロードされます。それまでは英語の聖書が表示されます。",
      "ほかの聖書は後でライブラリから入手できます。",
      "{name} は現在ウェブサイトからダウンロードできません。別の言語を選んでください。", "戻る",
      "聖書の本文を読み込み中: {done} / {total} MB", "聖書を開いています…", "聖書を準備しています"}},
    {"pl",
     "Polski",
     {"Wybierz język, w którym czytasz.", "Dalej", "Inne Biblie do zachowania na tym urządzeniu",
      "Możesz to później zmienić w Ustawieniach.", "Zacznij czytać",
      "{name} zostanie pobrana, gdy będzie połączenie. Do tego czasu wyświetlana jest Biblia angielska.",
      "Więcej Biblii możesz pobrać później w Bibliotece.",
      "Nie można teraz pobrać {name} ze strony. Wybierz inny język.", "Wstecz",
      "Wczytywanie tekstu Biblii: {done} z {total} MB", "Otwieranie Biblii…", "Przygotowywanie Biblii"}},
    {"pt",
     "Português",
     {"Escolha o idioma em que você lê.", "Continuar", "Outras Bíblias para manter neste dispositivo",
      "Você pode mudar isso depois nas Configurações.", "Começar a ler",
      "{name} será baixada quando houver conexão. Até lá, a Bíblia em inglês é mostrada.",
      "Você pode obter mais Bíblias depois na Biblioteca.",
      "{name} não pode ser baixada do site agora. Escolha outro idioma.", "Voltar",
      "Carregando o texto da Bíblia: {done} de {total} MB", "Abrindo a Bíblia…", "Preparando a Bíblia"}},
    {"ru",
     "Русский",
     {"Выберите язык, на котором вы читаете.", "Продолжить", "Другие Библии на этом устройстве",
      "Это можно изменить позже в настройках.", "Начать чтение",
      "{name} загрузится, когда появится подключение. До тех пор показывается английская Библия.",
      "Другие Библии можно получить позже в библиотеке.",
      "{name} сейчас нельзя загрузить с сайта. Выберите другой язык.", "Назад",
      "Загрузка текста Библии: {done} из {total} МБ", "Открываем Библию…", "Готовим Библию"}},
    {"ta",
     "தமிழ்",
     {"நீங்கள் படிக்கும் மொழியைத் தேர்ந்தெடுக்கவும்.", "தொடரவும்", "இந்தச் சாதனத்தில் வைத்திருக்க வேறு வேதாகமங்கள்",
      "இதைப் பின்னர் அமைப்புகளில் மாற்றலாம்.", "படிக்கத் தொடங்கு",
      "இணைப்பு கிடைக்கும்போது {name} பதிவிறக்கப்படும். அதுவரை ஆங்கில வேதாகமம் காட்டப்படும்.",
      "மேலும் வேதாகமங்களைப் பின்னர் நூலகத்தில் பெறலாம்.",
      "{name} ஐ இப்போது இணையதளத்திலிருந்து பதிவிறக்க முடியாது. வேறு மொழியைத் தேர்ந்தெடுக்கவும்.", "பின்செல்",
      "வேதாகம உரை ஏற்றப்படுகிறது: {total} MB இல் {done}", "வேதாகமம் திறக்கப்படுகிறது…", "வேதாகமம் தயாராகிறது"}},
    {"uk",
     "Українська",
     {"Виберіть мову, якою ви читаєте.", "Продовжити", "Інші Біблії на цьому пристрої",
      "Це можна змінити пізніше в налаштуваннях.", "Почати читання",
      "{name} завантажиться, коли з’явиться з’єднання. Доти показано англійську Біблію.",
      "Інші Біблії можна отримати пізніше в бібліотеці.",
      "{name} зараз не можна завантажити з сайту. Виберіть іншу мову.", "Назад",
      "Завантаження тексту Біблії: {done} з {total} МБ", "Відкриваємо Біблію…", "Готуємо Біблію"}},
    {"zh",
     "中文",
     {"請選擇您閱讀的語言。", "繼續", "要保留在此裝置上的其他聖經", "您可以稍後在設定中更改。", "開始閱讀",
      "有網路連線時將下載{name}。在此之前顯示英文聖經。", "您可以稍後在書庫中取得更多聖經。",
      "目前無法從網站下載{name}。請選擇其他語言。", "返回", "正在載入聖經文字：{done} / {total} MB", "正在開啟聖經…",
      "正在準備聖經"}},
};

// Matches the code exactly, case included: "pt" finds its row, while "PT" and "pt-BR" give null.
// The row belongs to the static table, so the pointer stays valid.
const Row* rowOf(const QString& lang)
{
    for (const Row& row : kTable)
        if (lang == QLatin1String(row.code))
            return &row;
    return nullptr;
}

} // namespace

const QStringList& firstRunCodes()
{
    // Built on the first call and kept for later ones; the language guarantees that this runs once
    // even when threads arrive together. The reference handed out refers to this one list.
    static const QStringList codes = [] {
        QStringList out;
        // The codes are plain ASCII, so Latin-1 reads them correctly; names and texts hold other
        // scripts and need fromUtf8(). The list follows the order of the rows, so moving a row
        // changes what callers get.
        for (const Row& row : kTable)
            out << QString::fromLatin1(row.code);
        return out;
    }();
    return codes;
}

std::optional<QString> firstRunOwn(const QString& lang, const QString& key)
{
    const Row* row = rowOf(lang);
    // An unknown language gives nothing here instead of English, so a caller can tell what the
    // table itself holds. The fallback belongs to firstRunText().
    if (!row)
        return std::nullopt;
    if (key == u"name"_s)
        return QString::fromUtf8(row->name);
    // The index found among the keys is used directly on the row's texts: "app.first_run_continue"
    // is at 1, so "fr" gives "Continuer".
    for (std::size_t i = 0; i < kKeys.size(); ++i)
        if (key == QLatin1String(kKeys[i]))
            return QString::fromUtf8(row->texts[i]);
    return std::nullopt;
}

QString firstRunText(const QString& lang, const QString& key, const QList<QPair<QString, QString>>& args)
{
    // Read from the outside in: the language's own text wins, then the English row, then the
    // built-in table, then the key. The language "xx" with "app.back" gives "Back". The arguments
    // of value_or() are evaluated first, so the English lookups run even when the language has the
    // text.
    QString text =
        firstRunOwn(lang, key).value_or(firstRunOwn(u"en"_s, key).value_or(builtInEnglish(key).value_or(key)));
    // Replaces every occurrence of a placeholder: with done as 3 and total as 40, "{done} of
    // {total} MB" becomes "3 of 40 MB". Each pass works on the result of the one before, so a
    // value that contains a later placeholder has that filled too. A name the text does not use
    // changes nothing, and a placeholder without an argument stays as written.
    for (const auto& [name, value] : args)
        text.replace(u'{' + name + u'}', value);
    return text;
}

} // namespace qf
