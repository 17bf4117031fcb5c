// Events from the INI exchange form: [EVENTO] with idLote, one [EVENTOnnn] per event and the sections of the
// kinds' lists ([DETEVENTOnnn], [infGTVnnn], [infEspecieGGGnnn], [remnnn], [destnnn], [infEntregannnn],
// [TOMADOR]). A list ends at the first number whose marker key is missing, empty or "FIM".

#include <filesystem>

#include "fiscal/cte/pcteEnvEventoCTe.h"
#include "fiscal/xml/pcnGruposComunsIni.h"
#include "platform/ini/IniFiles.h"
#include "platform/ini/IniTexto.h"
#include "platform/ini/IniValores.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/TextUtil.h"

namespace cte {

namespace {

// The marker of a numbered section; '' ends the list.
std::string Marcador(const TMemIniFile& Ini, const std::string& Sec, const std::string& Chave) {
    // No value from LerMarcadorIni and an empty one look the same to the callers, which need a
    // single test to end a list. The marker is also a field's value, so they store what is
    // returned instead of reading the key again.
    return LerMarcadorIni(Ini, Sec, Chave).value_or("");
}

// A text that is neither INI content nor anything shaped like a file name ("abc") is refused as such, rather
// than reported as a missing file.
void CarregarIni(const std::string& AIniString, TMemIniFile& Ini) {
    // All three characters have to be present, in any order, for the text to count as INI content.
    // A path such as dir/ev.ini lacks them and goes on to the loader, which raises if there is no
    // such file.
    const bool TextoIni = AIniString.find('[') != std::string::npos && AIniString.find(']') != std::string::npos &&
                          AIniString.find('=') != std::string::npos;
    if (!TextoIni && AIniString.find_first_of("/\\.") == std::string::npos) {
        // A bare name without slash or dot is still accepted when a file of that name exists. The
        // error_code form reports a file system failure without throwing, so it counts as no file.
        std::error_code Erro;
        if (!std::filesystem::is_regular_file(AIniString, Erro))
            throw EROZuException("String INI informada não é válida.");
    }
    TStringList Linhas;
    CarregarIniDeTextoOuArquivo(AIniString, Linhas);
    Ini.SetStrings(Linhas);
}

// The number in DETEVENTOnnn counts corrections, not events. Reading stops at the first gap: with
// 001 and 003 present and 002 absent, only the first is read.
void LerCorrecoes(const TMemIniFile& Ini, TDetEvento& Det) {
    Det.infCorrecao.Clear();
    for (int i = 1;; ++i) {
        const std::string Sec = SecaoNumerada("DETEVENTO", i, 3);
        const std::string Grupo = Marcador(Ini, Sec, "grupoAlterado");
        if (Grupo.empty()) break;
        auto& Item = Det.infCorrecao.New();
        Item.grupoAlterado = Grupo;
        Item.campoAlterado = Ini.ReadString(Sec, "campoAlterado", "");
        Item.valorAlterado = Ini.ReadString(Sec, "valorAlterado", "");
        Item.nroItemAlterado = LerInteiroIni(Ini, Sec, "nroItemAlterado", 0);
    }
}

void LerRemDest(const TMemIniFile& Ini, const std::string& Sec, const std::string& CNPJCPF, TInfRemDest& Parte) {
    Parte.CNPJCPF = CNPJCPF;
    Parte.IE = Ini.ReadString(Sec, "IE", "");
    Parte.UF = Ini.ReadString(Sec, "UF", "");
    Parte.xNome = Ini.ReadString(Sec, "xNome", "");
}

void LerGTVs(const TMemIniFile& Ini, TDetEvento& Det) {
    Det.infGTV.Clear();
    for (int i = 1;; ++i) {
        const std::string Sec = SecaoNumerada("infGTV", i, 3);
        const std::string nDoc = Marcador(Ini, Sec, "nDoc");
        if (nDoc.empty()) break;
        // The item is added before the parties are looked at, so a GTV that ends the list for lack
        // of rem or dest stays in it with the fields read so far.
        auto& GTV = Det.infGTV.New();
        GTV.nDoc = nDoc;
        GTV.id = Ini.ReadString(Sec, "id", "");
        GTV.serie = Ini.ReadString(Sec, "serie", "");
        GTV.subserie = Ini.ReadString(Sec, "subserie", "");
        GTV.dEmi = LerDataHoraIni(Ini, Sec, "dEmi");
        GTV.nDV = LerInteiroIni(Ini, Sec, "nDV", 0);
        GTV.qCarga = LerDecimalIni(Ini, Sec, "qCarga");
        GTV.placa = Ini.ReadString(Sec, "placa", "");
        GTV.UF = Ini.ReadString(Sec, "UF", "");
        GTV.RNTRC = Ini.ReadString(Sec, "RNTRC", "");

        GTV.infEspecie.Clear();
        for (int j = 1;; ++j) {
            // The section name joins both numbers, the GTV's first: the fourth species of the
            // second GTV is in infEspecie002004. The species count starts again at 1 for each GTV.
            const std::string SecEspecie = SecaoNumerada("infEspecie" + PadLeft(std::to_string(i), 3), j, 3);
            const std::string tpEspecie = Marcador(Ini, SecEspecie, "tpEspecie");
            if (tpEspecie.empty()) break;
            bool ok = false;
            auto& Especie = GTV.infEspecie.New();
            Especie.tpEspecie = StrToEspecieCTe(ok, tpEspecie);
            Especie.vEspecie = LerDecimalIni(Ini, SecEspecie, "vEspecie");
        }

        // A GTV without both parties is the last one read.
        const std::string SecRem = SecaoNumerada("rem", i, 3);
        const std::string Rem = Marcador(Ini, SecRem, "CNPJCPF");
        if (Rem.empty()) break;
        LerRemDest(Ini, SecRem, Rem, GTV.rem);
        const std::string SecDest = SecaoNumerada("dest", i, 3);
        const std::string Dest = Marcador(Ini, SecDest, "CNPJCPF");
        if (Dest.empty()) break;
        LerRemDest(Ini, SecDest, Dest, GTV.dest);
    }
}

void LerEntregas(const TMemIniFile& Ini, TDetEvento& Det) {
    Det.infEntrega.Clear();
    for (int i = 1;; ++i) {
        // This list is numbered with four digits where the others use three.
        const std::string chNFe = Marcador(Ini, SecaoNumerada("infEntrega", i, 4), "chNFe");
        if (chNFe.empty()) break;
        Det.infEntrega.New().chNFe = chNFe;
    }
}

// LerFromIni has already read tpEvento, which picks the branch, and xJust, nProt and nProtCE,
// which it reads for every kind. The cancellation and the cancelled delivery receipt need nothing
// more, so they have no case here.
void LerDetalheDoTipo(const TMemIniFile& Ini, const std::string& Sec, TInfEvento& Ev) {
    TDetEvento& Det = Ev.detEvento;
    bool ok = false;
    switch (Ev.tpEvento) {
        case teCCe:
            LerCorrecoes(Ini, Det);
            break;
        case teEPEC:
            Det.vICMS = LerDecimalIni(Ini, Sec, "vICMS");
            Det.vICMSST = LerDecimalIni(Ini, Sec, "vICMSST");
            Det.vTPrest = LerDecimalIni(Ini, Sec, "vTPrest");
            Det.vCarga = LerDecimalIni(Ini, Sec, "vCarga");
            // A missing modal is read as 01, and a missing toma below as 1. The payer comes from
            // the single section TOMADOR, which carries no number.
            Det.modal = StrToModal(ok, Ini.ReadString(Sec, "modal", "01"));
            Det.UFIni = Ini.ReadString(Sec, "UFIni", "");
            Det.UFFim = Ini.ReadString(Sec, "UFFim", "");
            Det.dhEmi = LerDataHoraIni(Ini, Sec, "dhEmi");
            Det.toma = StrToTomadorCTe(ok, Ini.ReadString("TOMADOR", "toma", "1"));
            Det.UF = Ini.ReadString("TOMADOR", "UF", "");
            Det.CNPJCPF = Ini.ReadString("TOMADOR", "CNPJCPF", "");
            Det.IE = Ini.ReadString("TOMADOR", "IE", "");
            break;
        case teMultiModal:
            Det.xRegistro = Ini.ReadString(Sec, "xRegistro", "");
            Det.nDoc = Ini.ReadString(Sec, "nDoc", "");
            break;
        case tePrestDesacordo:
            Det.xOBS = Ini.ReadString(Sec, "xObs", "");
            break;
        case teGTV:
            LerGTVs(Ini, Det);
            break;
        case teComprEntrega:
            Det.nProt = Ini.ReadString(Sec, "nProt", "");
            // Read for the offset of the two date-times; GerarComprEntrega writes no UF tag.
            Det.UF = Ini.ReadString(Sec, "UF", "");
            Det.dhEntrega = LerDataHoraIni(Ini, Sec, "dhEntrega");
            Det.nDoc = Ini.ReadString(Sec, "nDoc", "");
            Det.xNome = Ini.ReadString(Sec, "xNome", "");
            Det.latitude = LerDecimalIni(Ini, Sec, "latitude");
            Det.longitude = LerDecimalIni(Ini, Sec, "longitude");
            Det.hashEntrega = Ini.ReadString(Sec, "hashEntrega", "");
            Det.dhHashEntrega = LerDataHoraIni(Ini, Sec, "dhHashEntrega");
            LerEntregas(Ini, Det);
            break;
        default:
            break;
    }
}

}  // namespace

// Evento is emptied before the text is looked at, so a refused text or a missing file leaves the
// list empty and not as it was. An unreadable date raises midway and leaves the events read up to
// then, the unfinished one included.
bool TEventoCTe::LerFromIni(const std::string& AIniString, bool /*CCe*/) {
    Evento.Clear();
    TMemIniFile Ini;
    CarregarIni(AIniString, Ini);

    idLote = LerInt64Ini(Ini, "EVENTO", "idLote");
    for (int i = 1;; ++i) {
        const std::string Sec = SecaoNumerada("EVENTO", i, 3);
        const std::string chCTe = Marcador(Ini, Sec, "chCTe");
        // An EVENTO002 without its key hides EVENTO003 as well.
        if (chCTe.empty()) break;

        TInfEvento& Ev = Evento.New().InfEvento;
        bool ok = false;
        Ev.chCTe = chCTe;
        // A missing cOrgao gives 0, and TInfEvento::cOrgao() then takes the state from the key: 35
        // for a key that begins with 35. For an EPEC it ignores the value read here and answers 43
        // for that same key.
        Ev.SetcOrgao(LerInteiroIni(Ini, Sec, "cOrgao", 0, FaixaCodigoOrgao));
        Ev.CNPJ = Ini.ReadString(Sec, "CNPJ", "");
        Ev.dhEvento = LerDataHoraIni(Ini, Sec, "dhEvento");
        Ev.tpEvento = StrToTpEventoCTe(ok, Ini.ReadString(Sec, "tpEvento", ""));
        Ev.nSeqEvento = LerInteiroIni(Ini, Sec, "nSeqEvento", 1, FaixaSequenciaEvento);
        Ev.detEvento.xJust = Ini.ReadString(Sec, "xJust", "");
        Ev.detEvento.nProt = Ini.ReadString(Sec, "nProt", "");
        Ev.detEvento.nProtCE = Ini.ReadString(Sec, "nProtCE", "");
        Ev.detEvento.SetxCondUso("");
        LerDetalheDoTipo(Ini, Sec, Ev);
    }
    return true;
}

}  // namespace cte
