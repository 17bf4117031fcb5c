// Events from the INI exchange form: [EVENTO] with idLote, one [EVENTOnnn] per event up to the first without a
// key, and the sections every event of the text shares: the included documents ([infDocnnnn]), the trips
// ([infViagens]) and the payments ([infPagnnn] with [Compnnnccc], [infPrazonnnccc] and [infBancnnn]), read once;
// a text whose shared groups would serve several events is refused.
#include "fiscal/mdfe/pmdfeConversaoMDFe.h"
#include "fiscal/mdfe/pmdfeEventoMDFe.h"
#include "fiscal/xml/LeitorLayout.h"
#include "fiscal/xml/pcnGruposComunsIni.h"
#include "platform/ini/IniFiles.h"
#include "platform/ini/IniTexto.h"
#include "platform/ini/IniValores.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/StringList.h"

namespace mdfe {

namespace {

using ::leitura::Codigo;

// Reads [infDoc0001], [infDoc0002] and so on until a section has no chNFe. A gap ends the list:
// with 0001 and 0003 present, only the first document is read.
void LerDocumentos(const TMemIniFile& Ini, TInfDocCollection& Docs) {
    Docs.Clear();
    for (int m = 1;; ++m) {
        const std::string Sec = SecaoNumerada("infDoc", m, 4);
        const std::string chNFe = Ini.ReadString(Sec, "chNFe", "");
        if (chNFe.empty()) break;
        auto& Doc = Docs.New();
        Doc.cMunDescarga = LerInteiroIni(Ini, Sec, "cMunDescarga", 0);
        Doc.xMunDescarga = Ini.ReadString(Sec, "xMunDescarga", "");
        Doc.chNFe = chNFe;
    }
}

// Fills one payment from [infPagnnn] and the sections numbered after it. For k = 2, Pag is 002, so
// its first component is in [Comp002001] and its first instalment in [infPrazo002001].
void LerPagamento(const TMemIniFile& Ini, int k, TinfPagCollectionItem& P) {
    const std::string Sec = SecaoNumerada("infPag", k, 3);
    const std::string Pag = SecaoNumerada("", k, 3);
    P.xNome = Ini.ReadString(Sec, "xNome", "");
    P.idEstrangeiro = Ini.ReadString(Sec, "idEstrangeiro", "");
    // The two identifications exclude each other: a foreign one wins and CNPJCPF stays empty even
    // when the text has both.
    if (P.idEstrangeiro.empty()) P.CNPJCPF = Ini.ReadString(Sec, "CNPJCPF", "");
    P.vContrato = LerDecimalIni(Ini, Sec, "vContrato");
    P.indPag = Codigo(StrToIndPag, Ini.ReadString(Sec, "indPag", "0"));
    P.vAdiant = LerDecimalIni(Ini, Sec, "vAdiant");
    P.indAntecipaAdiant = Codigo(StrToIndicador, Ini.ReadString(Sec, "indAntecipaAdiant", "0"));
    P.tpAntecip = Codigo(StrToTpAntecip, Ini.ReadString(Sec, "tpAntecip", ""));
    for (int c = 1;; ++c) {
        const std::string S = SecaoNumerada("Comp" + Pag, c, 3);
        // The presence of the key is tested, not its value, so a component with vComp=0 is kept
        // and the first section without the key ends the list.
        if (!Ini.ValueExists(S, "vComp")) break;
        auto& Comp = P.Comp.New();
        Comp.tpComp = Codigo(StrToCompMDFe, Ini.ReadString(S, "tpComp", "01"));
        Comp.vComp = LerDecimalIni(Ini, S, "vComp");
        Comp.xComp = Ini.ReadString(S, "xComp", "");
    }
    // Depends on indPag having been read above. For other payment forms the instalment sections
    // are ignored.
    if (P.indPag == ipPrazo)
        for (int c = 1;; ++c) {
            const std::string S = SecaoNumerada("infPrazo" + Pag, c, 3);
            if (!Ini.ValueExists(S, "vParcela")) break;
            auto& Prazo = P.infPrazo.New();
            Prazo.nParcela = LerInteiroIni(Ini, S, "nParcela", 1);
            Prazo.dVenc = LerDataHoraIni(Ini, S, "dVenc");
            Prazo.vParcela = LerDecimalIni(Ini, S, "vParcela");
        }
    const std::string Banco = SecaoNumerada("infBanc", k, 3);
    // The bank section is optional and ends the method when absent, so fields added from other
    // sections must be read above this point.
    if (!Ini.SectionExists(Banco)) return;
    TinfBanc& B = P.infBanc;
    B.PIX = Ini.ReadString(Banco, "PIX", "");
    // One form of bank data is kept, in this order: PIX, then CNPJIPEF, then bank and branch
    // codes. With PIX and codBanco both filled, only PIX is stored.
    if (B.PIX.empty()) B.CNPJIPEF = Ini.ReadString(Banco, "CNPJIPEF", "");
    if (!B.PIX.empty() || !B.CNPJIPEF.empty()) return;
    B.codBanco = Ini.ReadString(Banco, "codBanco", "");
    B.codAgencia = Ini.ReadString(Banco, "codAgencia", "");
}

void LerPagamentos(const TMemIniFile& Ini, TinfPagCollection& Pagamentos) {
    // Without a first section the list is left as it was, not cleared.
    if (!Ini.SectionExists("infPag001")) return;
    Pagamentos.Clear();
    for (int k = 1;; ++k) {
        const std::string Sec = SecaoNumerada("infPag", k, 3);
        // Tested before New is called, so the section that ends the list adds no empty payment.
        // Either identification is enough to go on.
        if (Ini.ReadString(Sec, "CNPJCPF", "").empty() && Ini.ReadString(Sec, "idEstrangeiro", "").empty()) break;
        LerPagamento(Ini, k, Pagamentos.New());
    }
}

}  // namespace

// The list is emptied before the text is loaded, so a loading error leaves no events behind.
// Versao and the environment are not read from the text: Versao keeps its value and each new event
// its initial taProducao.
bool TEventoMDFe::LerFromIni(const std::string& AIniString) {
    Evento.Clear();
    TStringList Linhas;
    CarregarIniDeTextoOuArquivo(AIniString, Linhas);
    TMemIniFile Ini;
    Ini.SetStrings(Linhas);

    idLote = LerInt64Ini(Ini, "EVENTO", "idLote");
    // The shared groups are read once; copied into several events they would grow with events times groups.
    TDetEvento Compartilhado;
    LerDocumentos(Ini, Compartilhado.infDoc);
    if (Ini.SectionExists("infViagens"))
        Compartilhado.infViagens = {LerInteiroIni(Ini, "infViagens", "qtdViagens", 0),
                                    LerInteiroIni(Ini, "infViagens", "nroViagem", 0)};
    LerPagamentos(Ini, Compartilhado.infPag);
    // The trips are left out of this test: they are two integers, cheap to copy, and may serve
    // several events.
    const bool HaCompartilhados = Compartilhado.infDoc.Count() > 0 || Compartilhado.infPag.Count() > 0;
    for (int n = 1;; ++n) {
        const std::string Sec = SecaoNumerada("EVENTO", n, 3);
        const std::string chMDFe = Ini.ReadString(Sec, "chMDFe", "");
        if (chMDFe.empty()) break;
        // Reached only when a second event has a key, so one event with documents or payments
        // passes. When this raises, the first event is already in Evento.
        if (HaCompartilhados && n > 1)
            throw EROZuException(
                "O texto INI traz mais de um evento com os grupos [infDoc] ou [infPag], que servem a "
                "um evento só: informe um evento por texto.");
        TInfEvento& Ev = Evento.New().InfEvento;
        Ev.chMDFe = chMDFe;
        // A missing cOrgao is stored as 0, which makes TInfEvento::cOrgao fall back on the state
        // code of the key.
        Ev.SetcOrgao(LerInteiroIni(Ini, Sec, "cOrgao", 0, FaixaCodigoOrgao));
        Ev.CNPJCPF = Ini.ReadString(Sec, "CNPJCPF", "");
        Ev.dhEvento = LerDataHoraIni(Ini, Sec, "dhEvento");
        Ev.tpEvento = Codigo(StrToTpEventoMDFe, Ini.ReadString(Sec, "tpEvento", ""));
        // An absent sequence counts as 1, the first event of its kind, not the 0 a new event
        // starts with.
        Ev.nSeqEvento = LerInteiroIni(Ini, Sec, "nSeqEvento", 1, FaixaSequenciaEvento);
        TDetEvento& D = Ev.detEvento;
        D.xJust = Ini.ReadString(Sec, "xJust", "");
        D.nProt = Ini.ReadString(Sec, "nProt", "");
        D.dtEnc = LerDataHoraIni(Ini, Sec, "dtEnc");
        D.cUF = LerInteiroIni(Ini, Sec, "cUF", 0, FaixaCodigoUF);
        D.cMun = LerInteiroIni(Ini, Sec, "cMun", 0);
        D.xNome = Ini.ReadString(Sec, "xNome", "");
        D.CPF = Ini.ReadString(Sec, "CPF", "");
        D.cMunCarrega = LerInteiroIni(Ini, Sec, "cMunCarrega", 0);
        D.xMunCarrega = Ini.ReadString(Sec, "xMunCarrega", "");
        // The event receives all three shared groups whatever its kind; GerarDetalhe later writes
        // just those the kind uses.
        D.infDoc = Compartilhado.infDoc;
        D.infViagens = Compartilhado.infViagens;
        D.infPag = Compartilhado.infPag;
    }
    // Failures leave as exceptions, so true does not mean that an event was found: a text without
    // [EVENTO001] gives true and an empty list.
    return true;
}

}  // namespace mdfe
