/*
 * Picks the wording of a text about the Offline setting for the reader's language, falling from
 * one source to the next. offlineText takes the primary language and that edition's own text from
 * the state and passes both to offlineTextFor, which makes the choice and turns to
 * builtinOfflineText for a scan of the constant table. A miss in the table travels back as
 * std::nullopt, while the last step gives a plain string, so the caller has something to show even
 * for an unknown key. Nothing is cached: each call chooses afresh, so a change of language shows
 * the next time a text is asked for.
 */
#include "state/texts/OfflineTexts.h"

#include "state/StateServices.h"

namespace qf {

namespace {

// One wording in one language. Both members point at string literals, which live as long as the
// program, so an entry owns nothing and the table needs no QString built at start-up; the
// conversion happens only for the text that is returned.
struct LangText
{
    // Compared as a whole and with case, so "pt" answers neither "PT" nor "pt-BR"; such a language
    // misses the table and goes to the fallback.
    const char16_t* lang;
    // Ends at its terminating null, since no length is stored. A long wording is written as
    // adjacent literals that the compiler joins without a gap, so the space between two words has
    // to stand inside one of the pieces: "or sent. " followed by "Everything" gives "or sent.
    // Everything".
    const char16_t* text;
};

// One row of the table. A key must stand in one row only, because the search stops at the first
// row that matches and a second one with the same key would not be reached. Keys are matched in
// full, so "app.offline_mode" does not catch "app.offline_mode_hint", and the order of the rows
// does not matter.
struct KeyTexts
{
    const char16_t* key;
    // Every row fills all twelve entries. A thirteenth initializer does not compile, but a row
    // with fewer does, and its spare entries hold null pointers; a null code compares equal to an
    // empty language, which would then get an empty text in place of the fallback. A new language
    // therefore means a larger size and a wording in each row.
    LangText texts[12];
};

// en es pt fr de ru pl he ar zh ta uk
const KeyTexts kTable[] = {
    {u"app.offline_mode",
     {
         {u"en", u"Offline"},
         {u"es", u"Sin conexión"},
         {u"pt", u"Sem conexão"},
         {u"fr", u"Hors ligne"},
         {u"de", u"Offline"},
         {u"ru", u"Без сети"},
         {u"pl", u"Bez sieci"},
         {u"he", u"ללא רשת"},
         {u"ar", u"دون اتصال"},
         {u"zh", u"離線"},
         {u"ta", u"இணைப்பு இல்லாமல்"},
         {u"uk", u"Без мережі"},
     }},
    {u"app.offline_mode_hint",
     {
         {u"en",
          u"While this is on, the app does not use the internet at all: nothing is downloaded, updated or sent. "
          u"Everything already on this device keeps working. Notes you want to publish wait until you turn it off."},
         {u"es", u"Mientras esté activado, la aplicación no usa internet en absoluto: nada se descarga, se actualiza "
                 u"ni se envía. Todo lo que ya está en este dispositivo sigue funcionando. Las notas que quiera "
                 u"publicar esperan hasta que lo desactive."},
         {u"pt", u"Enquanto estiver ativado, o aplicativo não usa a internet de forma alguma: nada é baixado, "
                 u"atualizado ou enviado. Tudo o que já está neste aparelho continua funcionando. As notas que você "
                 u"quiser publicar esperam até que você o desative."},
         {u"fr", u"Tant que ce réglage est activé, l’application n’utilise pas du tout Internet : rien n’est "
                 u"téléchargé, mis à jour ni envoyé. Tout ce qui est déjà sur cet appareil continue de fonctionner. "
                 u"Les notes que vous voulez publier attendent que vous le désactiviez."},
         {u"de", u"Solange dies eingeschaltet ist, nutzt die App das Internet überhaupt nicht: Nichts wird "
                 u"heruntergeladen, aktualisiert oder gesendet. Alles, was schon auf diesem Gerät ist, funktioniert "
                 u"weiter. Notizen, die Sie veröffentlichen möchten, warten, bis Sie es ausschalten."},
         {u"ru", u"Пока это включено, приложение совсем не пользуется интернетом: ничего не загружается, не "
                 u"обновляется и не отправляется. Всё, что уже есть на этом устройстве, продолжает работать. Заметки, "
                 u"которые вы хотите опубликовать, ждут, пока вы это не выключите."},
         {u"pl", u"Gdy to jest włączone, aplikacja wcale nie korzysta z internetu: nic nie jest pobierane, "
                 u"aktualizowane ani wysyłane. Wszystko, co jest już na tym urządzeniu, działa dalej. Notatki do "
                 u"opublikowania czekają, aż to wyłączysz."},
         {u"he", u"כל עוד זה מופעל, היישום אינו משתמש באינטרנט כלל: שום דבר אינו מורד, מתעדכן או נשלח. כל מה שכבר נמצא "
                 u"במכשיר הזה ממשיך לעבוד. הערות לפרסום ממתינות עד לכיבוי ההגדרה."},
         {u"ar", u"ما دام هذا مفعّلًا، لا يستخدم التطبيق الإنترنت أبدًا: لا يُنزَّل شيء ولا يُحدَّث ولا يُرسَل. كل ما على هذا "
                 u"الجهاز يبقى يعمل. الملاحظات التي تريد نشرها تنتظر حتى توقفه."},
         {u"zh", u"開啟時，本應用程式完全不使用網路：不下載、不更新、也不傳送任何東西。這部裝置上已有的一切照常可用。要"
                 u"發佈的筆記會等到你關閉此項。"},
         {u"ta", u"இது இயக்கத்தில் இருக்கும்வரை, செயலி இணையத்தைச் சிறிதும் பயன்படுத்தாது: எதுவும் பதிவிறக்கப்படாது, "
                 u"புதுப்பிக்கப்படாது, அனுப்பப்படாது. இந்தச் சாதனத்தில் ஏற்கெனவே உள்ளவை அனைத்தும் தொடர்ந்து வேலை செய்யும். வெளியிட "
                 u"விரும்பும் குறிப்புகள், இதை அணைக்கும்வரை காத்திருக்கும்."},
         {u"uk", u"Поки це ввімкнено, застосунок зовсім не користується інтернетом: нічого не завантажується, не "
                 u"оновлюється й не надсилається. Усе, що вже є на цьому пристрої, і далі працює. Нотатки, які ви "
                 u"хочете опублікувати, чекають, доки ви це не вимкнете."},
     }},
    {u"app.offline_mode_hint_web",
     {
         {u"en", u"The app asks the internet for nothing. Your browser itself may still check this site about once a "
                 u"day for a newer copy of the app."},
         {u"es", u"La aplicación no pide nada a internet. Su propio navegador puede seguir comprobando este sitio una "
                 u"vez al día, más o menos, por si hay una copia más nueva de la aplicación."},
         {u"pt", u"O aplicativo não pede nada à internet. O seu próprio navegador ainda pode verificar este site cerca "
                 u"de uma vez por dia, para ver se há uma cópia mais nova do aplicativo."},
         {u"fr", u"L’application ne demande rien à Internet. Votre navigateur lui-même peut encore vérifier ce site "
                 u"environ une fois par jour, pour voir s’il existe une copie plus récente de l’application."},
         {u"de", u"Die App fragt das Internet nach nichts. Ihr Browser selbst kann diese Seite trotzdem etwa einmal am "
                 u"Tag auf eine neuere Fassung der App prüfen."},
         {u"ru", u"Приложение ничего не запрашивает из интернета. Сам браузер может примерно раз в день проверять этот "
                 u"сайт, нет ли более новой версии приложения."},
         {u"pl", u"Aplikacja niczego nie pobiera z internetu. Sama przeglądarka może jednak mniej więcej raz dziennie "
                 u"sprawdzić tę stronę, czy jest nowsza wersja aplikacji."},
         {u"he", u"היישום אינו מבקש דבר מהאינטרנט. הדפדפן עצמו עשוי עדיין לבדוק את האתר הזה בערך פעם ביום אם יש גרסה "
                 u"חדשה יותר של היישום."},
         {u"ar", u"لا يطلب التطبيق أي شيء من الإنترنت. قد يظل متصفحك نفسه يتحقق من هذا الموقع مرة في اليوم تقريبًا بحثًا "
                 u"عن نسخة أحدث من التطبيق."},
         {u"zh", u"本應用程式不向網路要求任何東西。你的瀏覽器本身仍可能大約每天一次檢查本網站，看看是否有較新的應用程式"
                 u"版本。"},
         {u"ta", u"செயலி இணையத்திடம் எதையும் கேட்காது. செயலியின் புதிய பதிப்பு உள்ளதா என்று உங்கள் உலாவி மட்டும் இந்தத் தளத்தை "
                 u"ஏறக்குறைய நாளுக்கு ஒருமுறை இன்னும் சரிபார்க்கக்கூடும்."},
         {u"uk", u"Застосунок нічого не запитує з інтернету. Сам браузер може й далі приблизно раз на день перевіряти "
                 u"цей сайт, чи немає новішої версії застосунку."},
     }},
    {u"app.offline_blocked",
     {
         {u"en", u"The Offline setting is on, so nothing is downloaded or sent."},
         {u"es", u"El ajuste Sin conexión está activado: no se descarga ni se envía nada."},
         {u"pt", u"A opção Sem conexão está ativada: nada é baixado nem enviado."},
         {u"fr", u"Le réglage Hors ligne est activé : rien n’est téléchargé ni envoyé."},
         {u"de", u"Die Einstellung Offline ist eingeschaltet: Es wird nichts heruntergeladen oder gesendet."},
         {u"ru", u"Включён режим «Без сети»: ничего не загружается и не отправляется."},
         {u"pl", u"Ustawienie Bez sieci jest włączone: nic nie jest pobierane ani wysyłane."},
         {u"he", u"ההגדרה ״ללא רשת״ מופעלת: שום דבר אינו מורד או נשלח."},
         {u"ar", u"إعداد «دون اتصال» مفعّل: لا يُنزَّل شيء ولا يُرسَل."},
         {u"zh", u"「離線」已開啟，不會下載或傳送任何東西。"},
         {u"ta", u"“இணைப்பு இல்லாமல்” அமைப்பு இயக்கத்தில் உள்ளது: எதுவும் பதிவிறக்கப்படவோ அனுப்பப்படவோ இல்லை."},
         {u"uk", u"Увімкнено режим «Без мережі»: нічого не завантажується й не надсилається."},
     }},
    {u"app.offline_audio",
     {
         {u"en", u"The Offline setting is on. Recordings play only when they are on this device."},
         {u"es", u"El ajuste Sin conexión está activado. Las grabaciones solo se oyen si están en este dispositivo."},
         {u"pt", u"A opção Sem conexão está ativada. As gravações só tocam se estiverem neste aparelho."},
         {u"fr", u"Le réglage Hors ligne est activé. Les enregistrements ne sont lus que s’ils sont sur cet appareil."},
         {u"de", u"Die Einstellung Offline ist eingeschaltet. Aufnahmen spielen nur, wenn sie auf diesem Gerät sind."},
         {u"ru", u"Включён режим «Без сети». Записи звучат, только если они есть на этом устройстве."},
         {u"pl", u"Ustawienie Bez sieci jest włączone. Nagrania odtwarzają się tylko wtedy, gdy są na tym urządzeniu."},
         {u"he", u"ההגדרה ״ללא רשת״ מופעלת. הקלטות מושמעות רק אם הן נמצאות במכשיר הזה."},
         {u"ar", u"إعداد «دون اتصال» مفعّل. لا تُشغَّل التسجيلات إلا إذا كانت على هذا الجهاز."},
         {u"zh", u"「離線」已開啟。錄音只有在這部裝置上時才能播放。"},
         {u"ta", u"“இணைப்பு இல்லாமல்” அமைப்பு இயக்கத்தில் உள்ளது. ஒலிப்பதிவுகள் இந்தச் சாதனத்தில் இருந்தால் மட்டுமே ஒலிக்கும்."},
         {u"uk", u"Увімкнено режим «Без мережі». Записи звучать, лише якщо вони є на цьому пристрої."},
     }},
    {u"app.offline_notes_wait",
     {
         {u"en", u"The Offline setting is on. Your ticked notes stay here until you turn it off and publish them."},
         {u"es", u"El ajuste Sin conexión está activado. Sus notas marcadas se quedan aquí hasta que lo desactive y "
                 u"las publique."},
         {u"pt",
          u"A opção Sem conexão está ativada. Suas notas marcadas ficam aqui até você desativá-la e publicá-las."},
         {u"fr", u"Le réglage Hors ligne est activé. Vos notes cochées restent ici jusqu’à ce que vous le désactiviez "
                 u"et les publiiez."},
         {u"de", u"Die Einstellung Offline ist eingeschaltet. Ihre angehakten Notizen bleiben hier, bis Sie die "
                 u"Einstellung ausschalten und die Notizen veröffentlichen."},
         {u"ru", u"Включён режим «Без сети». Отмеченные заметки останутся здесь, пока вы его не выключите и не "
                 u"опубликуете их."},
         {u"pl", u"Ustawienie Bez sieci jest włączone. Zaznaczone notatki zostają tutaj, dopóki go nie wyłączysz i ich "
                 u"nie opublikujesz."},
         {u"he", u"ההגדרה ״ללא רשת״ מופעלת. ההערות המסומנות נשארות כאן עד לכיבוי ההגדרה ולפרסומן."},
         {u"ar", u"إعداد «دون اتصال» مفعّل. تبقى ملاحظاتك المحددة هنا حتى توقفه وتنشرها."},
         {u"zh", u"「離線」已開啟。你勾選的筆記會留在這裡，等你關閉此項後再發佈。"},
         {u"ta", u"“இணைப்பு இல்லாமல்” அமைப்பு இயக்கத்தில் உள்ளது. நீங்கள் குறித்த குறிப்புகள், இதை அணைத்து அவற்றை வெளியிடும்வரை இங்கேயே "
                 u"இருக்கும்."},
         {u"uk", u"Увімкнено режим «Без мережі». Позначені нотатки залишаться тут, доки ви його не вимкнете й не "
                 u"опублікуєте їх."},
     }},
    {u"app.offline_first_run",
     {
         {u"en", u"The app needs a connection once, to download a Bible. The Offline setting is on, so nothing can be "
                 u"downloaded."},
         {u"es", u"La aplicación necesita una conexión una vez para descargar una Biblia. El ajuste Sin conexión está "
                 u"activado, así que no se puede descargar nada."},
         {u"pt", u"O aplicativo precisa de uma conexão uma vez para baixar uma Bíblia. A opção Sem conexão está "
                 u"ativada, por isso nada pode ser baixado."},
         {u"fr", u"L’application a besoin d’une connexion une fois pour télécharger une Bible. Le réglage Hors ligne "
                 u"est activé, donc rien ne peut être téléchargé."},
         {u"de", u"Die App braucht einmal eine Verbindung, um eine Bibel herunterzuladen. Die Einstellung Offline ist "
                 u"eingeschaltet, daher kann nichts heruntergeladen werden."},
         {u"ru", u"Приложению один раз нужно подключение, чтобы загрузить Библию. Включён режим «Без сети», поэтому "
                 u"ничего нельзя загрузить."},
         {u"pl", u"Aplikacja potrzebuje jednorazowo połączenia, aby pobrać Biblię. Ustawienie Bez sieci jest włączone, "
                 u"więc nic nie można pobrać."},
         {u"he",
          u"היישום צריך חיבור פעם אחת כדי להוריד את כתבי הקודש. ההגדרה ״ללא רשת״ מופעלת, ולכן אי אפשר להוריד דבר."},
         {u"ar",
          u"يحتاج التطبيق إلى اتصال مرة واحدة لتنزيل الكتاب المقدس. إعداد «دون اتصال» مفعّل، لذلك لا يمكن تنزيل شيء."},
         {u"zh", u"本應用程式需要連線一次，以下載一本聖經。「離線」已開啟，所以無法下載。"},
         {u"ta", u"ஒரு வேதாகமத்தைப் பதிவிறக்க, செயலிக்கு ஒருமுறை இணைப்பு தேவை. “இணைப்பு இல்லாமல்” அமைப்பு இயக்கத்தில் உள்ளதால், "
                 u"எதையும் பதிவிறக்க முடியாது."},
         {u"uk", u"Застосунку один раз потрібне з’єднання, щоб завантажити Біблію. Увімкнено режим «Без мережі», тож "
                 u"нічого не можна завантажити."},
     }},
    {u"app.offline_turn_off",
     {
         {u"en", u"Turn off Offline"},
         {u"es", u"Desactivar Sin conexión"},
         {u"pt", u"Desativar Sem conexão"},
         {u"fr", u"Désactiver Hors ligne"},
         {u"de", u"Offline ausschalten"},
         {u"ru", u"Выключить «Без сети»"},
         {u"pl", u"Wyłącz Bez sieci"},
         {u"he", u"כיבוי ״ללא רשת״"},
         {u"ar", u"إيقاف «دون اتصال»"},
         {u"zh", u"關閉「離線」"},
         {u"ta", u"“இணைப்பு இல்லாமல்” என்பதை அணை"},
         {u"uk", u"Вимкнути «Без мережі»"},
     }},
};

} // namespace

// The literal has to equal the key of the table's second row character for character. If only one
// of the two were renamed, builtinOfflineText would find nothing for it, and without an edition
// text the explanation would be left to the general lookup.
QString offlineHintKey()
{
    return QStringLiteral("app.offline_mode_hint");
}

// Walks the rows for the key, then that row's entries for the language; with eight rows of twelve
// this takes at most 20 comparisons. For "pl" and "app.offline_turn_off" it passes seven rows,
// matches the eighth, passes six languages and returns "Wyłącz Bez sieci" from the seventh entry.
std::optional<QString> builtinOfflineText(const QString& language, const QString& key)
{
    for (const KeyTexts& entry : kTable) {
        if (key != QStringView(entry.key))
            continue;
        // No other language stands in for a missing one: "it" is compared with all twelve codes,
        // matches none and ends at the return below, so the caller can tell a missing wording from
        // a found one.
        for (const LangText& text : entry.texts)
            if (language == QStringView(text.lang))
                return QString::fromUtf16(text.text);
        // The key was found but not the language. Going on could bring nothing, as no later row
        // has the same key.
        return std::nullopt;
    }
    return std::nullopt;
}

// Depends on its arguments alone and keeps none of them, so fallback need only stay valid during
// the call. With "uk", an edition text of two spaces and "app.offline_turn_off", the blank text is
// passed over and the table gives "Вимкнути «Без мережі»"; with "it" the table has nothing either
// and fallback decides.
QString offlineTextFor(const QString& language, const std::optional<QString>& editionText, const QString& key,
                       const std::function<QString(const QString& key)>& fallback)
{
    // The presence test comes first, as an empty optional must not be dereferenced. trimmed()
    // serves only the test: "  " counts as no text and the next source is tried, while " Offline "
    // is returned with its spaces.
    if (editionText && !editionText->trimmed().isEmpty())
        return *editionText;
    // Comes before the fallback because the table is asked for this very language, while the
    // fallback receives the key alone, so nothing here ties its answer to the language.
    if (std::optional<QString> builtin = builtinOfflineText(language, key))
        return *builtin;
    // Calling an empty std::function throws std::bad_function_call, so without a fallback the key
    // itself becomes the text. What the fallback returns is passed on unchecked, even when blank.
    return fallback ? fallback(key) : key;
}

// Only the edition read is guarded: an exception from primaryLanguage() or state.t() goes on to
// the caller.
QString offlineText(const StateServices& state, const QString& key)
{
    const QString language = state.primaryLanguage();
    std::optional<QString> editionText;
    try {
        // The assignment takes place only after the read has returned. When the read throws,
        // editionText is still the empty optional from above, and offlineTextFor moves on as if
        // the edition had no such text.
        editionText = state.editionString(language, key);
    } catch (...) {
        // A failing edition read leaves the built-in text.
    }
    // The lambda holds state by reference, which is enough since offlineTextFor calls it, if at
    // all, before returning. For a key and language in the table, state.t() does not run.
    return offlineTextFor(language, editionText, key, [&state](const QString& k) { return state.t(k); });
}

} // namespace qf
