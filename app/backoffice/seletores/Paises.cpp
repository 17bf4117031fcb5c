/*
 * Turns a fixed table of country codes and names into lines of fixed width, shows them in a
 * read-only box and reads a line back into code and name. LinhasPaises and PaisDaLinha are the two
 * ends of one layout, so a change of column positions in one needs the same change in the other.
 * TListaPaises loads the lines once, in its constructor; from then on its mouse handlers select
 * whole lines, and a double click also hands the text to AoEscolher, whose owner can split it with
 * PaisDaLinha.
 */
#include "app/backoffice/seletores/Paises.h"

#include <algorithm>

#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>

#include "platform/rtl/TextUtil.h"

namespace {

// Codigo must have exactly five characters, because PaisDaLinha cuts at that position without
// looking for the blank. Kept as text, it does not lose its leading zeros, as in 00132. A name
// longer than 49 characters would come back cut from PaisDaLinha.
struct TLinhaPais {
    const char* Codigo;
    const char* Nome;
};

// The countries of the foreign trade tables, by code.
constexpr TLinhaPais Paises[] = {
    {"00132", "AFEGANISTAO"},
    {"00175", "ALBANIA, REPUBLICA  DA"},
    {"00230", "ALEMANHA"},
    {"00310", "BURKINA FASO"},
    {"00370", "ANDORRA"},
    {"00400", "ANGOLA"},
    {"00418", "ANGUILLA"},
    {"00434", "ANTIGUA E BARBUDA"},
    {"00477", "ANTILHAS HOLANDESAS"},
    {"00531", "ARABIA SAUDITA"},
    {"00590", "ARGELIA"},
    {"00639", "ARGENTINA"},
    {"00647", "ARMENIA, REPUBLICA DA"},
    {"00655", "ARUBA"},
    {"00698", "AUSTRALIA"},
    {"00728", "AUSTRIA"},
    {"00736", "AZERBAIJAO, REPUBLICA DO"},
    {"00779", "BAHAMAS, ILHAS"},
    {"00809", "BAHREIN, ILHAS"},
    {"00817", "BANGLADESH"},
    {"00833", "BARBADOS"},
    {"00850", "BELARUS, REPUBLICA DA"},
    {"00876", "BELGICA"},
    {"00884", "BELIZE"},
    {"00906", "BERMUDAS"},
    {"00930", "MIANMAR (BIRMANIA)"},
    {"00973", "BOLIVIA, ESTADO PLURINACIONAL DA"},
    {"00981", "BOSNIA-HERZEGOVINA (REPUBLICA DA)"},
    {"01015", "BOTSUANA"},
    {"01058", "BRASIL"},
    {"01082", "BRUNEI"},
    {"01112", "BULGARIA, REPUBLICA DA"},
    {"01155", "BURUNDI"},
    {"01198", "BUTAO"},
    {"01279", "CABO VERDE, REPUBLICA DE"},
    {"01376", "CAYMAN, ILHAS"},
    {"01414", "CAMBOJA"},
    {"01457", "CAMAROES"},
    {"01490", "CANADA"},
    {"01504", "GUERNSEY, ILHA DO CANAL (INCLUI ALDERNEY E SARK)"},
    {"01508", "JERSEY, ILHA DO CANAL"},
    {"01511", "CANARIAS, ILHAS"},
    {"01538", "CAZAQUISTAO, REPUBLICA DO"},
    {"01546", "CATAR"},
    {"01589", "CHILE"},
    {"01600", "CHINA, REPUBLICA POPULAR"},
    {"01619", "FORMOSA (TAIWAN)"},
    {"01635", "CHIPRE"},
    {"01651", "COCOS(KEELING),ILHAS"},
    {"01694", "COLOMBIA"},
    {"01732", "COMORES, ILHAS"},
    {"01775", "CONGO"},
    {"01830", "COOK, ILHAS"},
    {"01872", "COREIA (DO NORTE), REP.POP.DEMOCRATICA"},
    {"01902", "COREIA (DO SUL), REPUBLICA DA"},
    {"01937", "COSTA DO MARFIM"},
    {"01953", "CROACIA (REPUBLICA DA)"},
    {"01961", "COSTA RICA"},
    {"01988", "COVEITE"},
    {"01996", "CUBA"},
    {"02291", "BENIN"},
    {"02321", "DINAMARCA"},
    {"02356", "DOMINICA,ILHA"},
    {"02399", "EQUADOR"},
    {"02402", "EGITO"},
    {"02437", "ERITREIA"},
    {"02445", "EMIRADOS ARABES UNIDOS"},
    {"02453", "ESPANHA"},
    {"02461", "ESLOVENIA, REPUBLICA DA"},
    {"02470", "ESLOVACA, REPUBLICA"},
    {"02496", "ESTADOS UNIDOS"},
    {"02518", "ESTONIA, REPUBLICA DA"},
    {"02534", "ETIOPIA"},
    {"02550", "FALKLAND (ILHAS MALVINAS)"},
    {"02593", "FEROE, ILHAS"},
    {"02674", "FILIPINAS"},
    {"02712", "FINLANDIA"},
    {"02755", "FRANCA"},
    {"02810", "GABAO"},
    {"02852", "GAMBIA"},
    {"02895", "GANA"},
    {"02917", "GEORGIA, REPUBLICA DA"},
    {"02933", "GIBRALTAR"},
    {"02976", "GRANADA"},
    {"03018", "GRECIA"},
    {"03050", "GROENLANDIA"},
    {"03093", "GUADALUPE"},
    {"03131", "GUAM"},
    {"03174", "GUATEMALA"},
    {"03255", "GUIANA FRANCESA"},
    {"03298", "GUINE"},
    {"03310", "GUINE-EQUATORIAL"},
    {"03344", "GUINE-BISSAU"},
    {"03379", "GUIANA"},
    {"03417", "HAITI"},
    {"03450", "HONDURAS"},
    {"03514", "HONG KONG"},
    {"03557", "HUNGRIA, REPUBLICA DA"},
    {"03573", "IEMEN"},
    {"03595", "MAN, ILHA DE"},
    {"03611", "INDIA"},
    {"03654", "INDONESIA"},
    {"03697", "IRAQUE"},
    {"03727", "IRA, REPUBLICA ISLAMICA DO"},
    {"03751", "IRLANDA"},
    {"03794", "ISLANDIA"},
    {"03832", "ISRAEL"},
    {"03867", "ITALIA"},
    {"03913", "JAMAICA"},
    {"03964", "JOHNSTON, ILHAS"},
    {"03999", "JAPAO"},
    {"04030", "JORDANIA"},
    {"04111", "KIRIBATI"},
    {"04200", "LAOS, REP.POP.DEMOCR.DO"},
    {"04235", "LEBUAN,ILHAS"},
    {"04260", "LESOTO"},
    {"04278", "LETONIA, REPUBLICA DA"},
    {"04316", "LIBANO"},
    {"04340", "LIBERIA"},
    {"04383", "LIBIA"},
    {"04405", "LIECHTENSTEIN"},
    {"04421", "LITUANIA, REPUBLICA DA"},
    {"04456", "LUXEMBURGO"},
    {"04472", "MACAU"},
    {"04499", "MACEDONIA, ANT.REP.IUGOSLAVA"},
    {"04502", "MADAGASCAR"},
    {"04525", "MADEIRA, ILHA DA"},
    {"04553", "MALASIA"},
    {"04588", "MALAVI"},
    {"04618", "MALDIVAS"},
    {"04642", "MALI"},
    {"04677", "MALTA"},
    {"04723", "MARIANAS DO NORTE"},
    {"04740", "MARROCOS"},
    {"04766", "MARSHALL,ILHAS"},
    {"04774", "MARTINICA"},
    {"04855", "MAURICIO"},
    {"04880", "MAURITANIA"},
    {"04885", "MAYOTTE (ILHAS FRANCESAS)"},
    {"04901", "MIDWAY, ILHAS"},
    {"04936", "MEXICO"},
    {"04944", "MOLDAVIA, REPUBLICA DA"},
    {"04952", "MONACO"},
    {"04979", "MONGOLIA"},
    {"04985", "MONTENEGRO"},
    {"04995", "MICRONESIA"},
    {"05010", "MONTSERRAT,ILHAS"},
    {"05053", "MOCAMBIQUE"},
    {"05070", "NAMIBIA"},
    {"05088", "NAURU"},
    {"05118", "CHRISTMAS,ILHA (NAVIDAD)"},
    {"05177", "NEPAL"},
    {"05215", "NICARAGUA"},
    {"05258", "NIGER"},
    {"05282", "NIGERIA"},
    {"05312", "NIUE,ILHA"},
    {"05355", "NORFOLK,ILHA"},
    {"05380", "NORUEGA"},
    {"05428", "NOVA CALEDONIA"},
    {"05452", "PAPUA NOVA GUINE"},
    {"05487", "NOVA ZELANDIA"},
    {"05517", "VANUATU"},
    {"05568", "OMA"},
    {"05665", "PACIFICO,ILHAS DO (POSSESSAO DOS EUA)"},
    {"05738", "PAISES BAIXOS (HOLANDA)"},
    {"05754", "PALAU"},
    {"05762", "PAQUISTAO"},
    {"05800", "PANAMA"},
    {"05860", "PARAGUAI"},
    {"05894", "PERU"},
    {"05932", "PITCAIRN,ILHA"},
    {"05991", "POLINESIA FRANCESA"},
    {"06033", "POLONIA, REPUBLICA DA"},
    {"06076", "PORTUGAL"},
    {"06114", "PORTO RICO"},
    {"06238", "QUENIA"},
    {"06254", "QUIRGUIZ, REPUBLICA"},
    {"06289", "REINO UNIDO"},
    {"06408", "REPUBLICA CENTRO-AFRICANA"},
    {"06475", "REPUBLICA DOMINICANA"},
    {"06602", "REUNIAO, ILHA"},
    {"06653", "ZIMBABUE"},
    {"06700", "ROMENIA"},
    {"06750", "RUANDA"},
    {"06769", "RUSSIA, FEDERACAO DA"},
    {"06777", "SALOMAO, ILHAS"},
    {"06858", "SAARA OCIDENTAL"},
    {"06874", "EL SALVADOR"},
    {"06904", "SAMOA"},
    {"06912", "SAMOA AMERICANA"},
    {"06955", "SAO CRISTOVAO E NEVES,ILHAS"},
    {"06971", "SAN MARINO"},
    {"07005", "SAO PEDRO E MIQUELON"},
    {"07056", "SAO VICENTE E GRANADINAS"},
    {"07102", "SANTA HELENA"},
    {"07153", "SANTA LUCIA"},
    {"07200", "SAO TOME E PRINCIPE, ILHAS"},
    {"07285", "SENEGAL"},
    {"07315", "SEYCHELLES"},
    {"07358", "SERRA LEOA"},
    {"07370", "SERVIA"},
    {"07412", "CINGAPURA"},
    {"07447", "SIRIA, REPUBLICA ARABE DA"},
    {"07480", "SOMALIA"},
    {"07501", "SRI LANKA"},
    {"07544", "SUAZILANDIA"},
    {"07560", "AFRICA DO SUL"},
    {"07595", "SUDAO"},
    {"07641", "SUECIA"},
    {"07676", "SUICA"},
    {"07706", "SURINAME"},
    {"07722", "TADJIQUISTAO, REPUBLICA DO"},
    {"07765", "TAILANDIA"},
    {"07803", "TANZANIA, REP.UNIDA DA"},
    {"07820", "TERRITORIO BRIT.OC.INDICO"},
    {"07838", "DJIBUTI"},
    {"07889", "CHADE"},
    {"07919", "TCHECA, REPUBLICA"},
    {"07951", "TIMOR LESTE"},
    {"08001", "TOGO"},
    {"08052", "TOQUELAU,ILHAS"},
    {"08109", "TONGA"},
    {"08150", "TRINIDAD E TOBAGO"},
    {"08206", "TUNISIA"},
    {"08230", "TURCAS E CAICOS,ILHAS"},
    {"08249", "TURCOMENISTAO, REPUBLICA DO"},
    {"08273", "TURQUIA"},
    {"08281", "TUVALU"},
    {"08311", "UCRANIA"},
    {"08338", "UGANDA"},
    {"08451", "URUGUAI"},
    {"08478", "UZBEQUISTAO, REPUBLICA DO"},
    {"08486", "VATICANO, EST.DA CIDADE DO"},
    {"08508", "VENEZUELA"},
    {"08583", "VIETNA"},
    {"08630", "VIRGENS,ILHAS (BRITANICAS)"},
    {"08664", "VIRGENS,ILHAS (E.U.A.)"},
    {"08702", "FIJI"},
    {"08737", "WAKE, ILHA"},
    {"08885", "CONGO, REPUBLICA DEMOCRATICA DO"},
    {"08907", "ZAMBIA"},
};

}  // namespace

// Builds a new vector at each call, in the order of the table, so the order of the entries above
// is the order on the screen.
std::vector<std::string> LinhasPaises() {
    std::vector<std::string> linhas;
    for (const TLinhaPais& p : Paises) {
        std::string linha = std::string(p.Codigo) + " " + p.Nome;
        // The max keeps resize from cutting a line that is already longer than the width. "01058
        // BRASIL" has 12 characters and gets 44 blanks to reach 56. The size counts bytes, which
        // equal screen columns as long as the names stay without accents; an accented letter in
        // UTF-8 would leave its line one column short.
        linha.resize(std::max<size_t>(linha.size(), LarguraLinhaPais), ' ');
        linhas.push_back(std::move(linha));
    }
    return linhas;
}

// Works by position and does not check the code against the table, so other text also gives a
// result. "01058 BRASIL" and its padding give "01058" and "BRASIL"; a line of five characters or
// fewer becomes the code with an empty name, and an empty line gives two empty texts.
TPais PaisDaLinha(const std::string& Linha) {
    // substr throws when its start lies beyond the end of the text, hence the length test before
    // the name is cut. The 50 characters begin with the separating blank, which leaves 49 for the
    // name; the longest one in the table, the Guernsey entry with 48, comes back whole.
    return {Trim(Linha.substr(0, std::min<size_t>(5, Linha.size()))),
            Linha.size() > 5 ? Trim(Linha.substr(5, 50)) : std::string()};
}

TListaPaises::TListaPaises(const char* Nome, QWidget* Pai) : QPlainTextEdit(Pai) {
    setObjectName(Nome);
    // A read-only box still lets the mouse place the caret and select text, which SelecionarLinha
    // depends on.
    setReadOnly(true);
    // Without wrapping, a country keeps to one row and the code and name columns stay aligned.
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // Kept visible at all times because its width is part of the minimum width computed at the
    // end.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // With no bar to scroll sideways, the minimum width has to leave room for a whole line.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QStringList linhas;
    for (const std::string& l : LinhasPaises()) linhas << QString::fromStdString(l);
    // Joining puts a line break between countries and none after the last, so a country is one
    // text block and there is no empty block at the end to click on.
    setPlainText(linhas.join('\n'));
    QFont fonte("Courier New");
    // The hint lets Qt fall back to another fixed-pitch font where Courier New is not installed;
    // in a proportional font the padding would not line up.
    fonte.setStyleHint(QFont::Monospace);
    // Must come before the width is measured, since fontMetrics() follows the font the widget has
    // at that moment. The measure takes 57 zeros, one more than the 56 characters of a padded
    // line.
    setFont(fonte);
    // Wide enough for the longest name, without a horizontal scroll bar.
    setMinimumWidth(fontMetrics().horizontalAdvance(QString(LarguraLinhaPais + 1, '0')) +
                    verticalScrollBar()->sizeHint().width() + 2 * frameWidth() + 8);
}

// Returns the line with its padding blanks, which PaisDaLinha trims.
std::string TListaPaises::SelecionarLinha() {
    // textCursor() returns a copy, so the moves below show nothing until setTextCursor puts it
    // back.
    QTextCursor cursor = textCursor();
    // Moving without KeepAnchor drops the earlier selection and sets the new anchor at the start
    // of the line; the next move keeps that anchor and so extends the selection to the end.
    cursor.movePosition(QTextCursor::StartOfBlock);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    return cursor.selectedText().toStdString();
}

// The base class finishes its own selection first, and the whole line then replaces it. After a
// drag over several lines, the line where the caret ended is the one selected. AoEscolher is not
// called here, so a single click does not pick.
void TListaPaises::mouseReleaseEvent(QMouseEvent* Evento) {
    QPlainTextEdit::mouseReleaseEvent(Evento);
    SelecionarLinha();
}

// The base handler, which would select the word under the mouse, is not called. The caret is
// placed from the mouse position first because SelecionarLinha works on the caret's line. The
// release that follows a double click selects that line again, without a second pick.
void TListaPaises::mouseDoubleClickEvent(QMouseEvent* Evento) {
    setTextCursor(cursorForPosition(Evento->position().toPoint()));
    const std::string linha = SelecionarLinha();
    // Calling an empty std::function throws, so without an owner's handler a double click just
    // selects the line.
    if (AoEscolher) AoEscolher(linha);
}
