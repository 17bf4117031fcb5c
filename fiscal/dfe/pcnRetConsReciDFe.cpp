/*
 * Reads a batch-receipt reply: first the fields of the reply, then, if the batch was processed,
 * one ProtDFe item per protocol. LerXML cuts the reply group and hands the text of each protocol
 * to LerProtocolo, which uses the same Leitor. The fields of the reply must therefore be read
 * before the first protocol.
 */
#include "fiscal/dfe/pcnRetConsReciDFe.h"

#include <exception>
#include <utility>

#include "fiscal/dfe/MensagensDFe.h"

namespace {

constexpr int32_t LoteProcessado = 104;

}  // namespace

TRetConsReciDFe::TRetConsReciDFe(std::string AtagGrupoMsg) : FtagGrupoMsg(std::move(AtagGrupoMsg)) {}

bool TRetConsReciDFe::LerXML() {
    ErroLeitura.clear();
    try {
        PrepararRetorno(Leitor);
        Leitor.Grupo = Leitor.Arquivo;
        if (Leitor.rExtrai(1, "retConsReci" + FtagGrupoMsg).empty()) return false;

        versao = Leitor.rAtributo("versao").ToString();
        bool ok = false;
        // ok only satisfies the conversion's signature. It is not tested, so an unknown
        // environment is not reported through it.
        tpAmb = StrToTipoAmbiente(ok, LerTexto(Leitor, "tpAmb"));
        verAplic = LerTexto(Leitor, "verAplic");
        nRec = LerTexto(Leitor, "nRec");
        cStat = LerInteiro(Leitor, "cStat");
        xMotivo = LerTexto(Leitor, "xMotivo");
        cUF = LerInteiro(Leitor, "cUF");
        cMsg = LerInteiro(Leitor, "cMsg");
        xMsg = LerTexto(Leitor, "xMsg");

        // Cleared before the status is tested, so a reply still in process does not leave the
        // protocols of an earlier one.
        ProtDFe.Clear();
        // Protocols of a batch still in process or refused are not final: none is taken.
        if (cStat == LoteProcessado)
            for (const std::string& prot : GruposRepetidos(Leitor.Arquivo, "prot" + FtagGrupoMsg)) LerProtocolo(prot);
        return true;
    } catch (const std::exception& E) {
        ErroLeitura = E.what();
        return false;
    }
}

void TRetConsReciDFe::LerProtocolo(const std::string& XMLprot) {
    TProtDFeCollectionItem& item = ProtDFe.New();
    // Stored first, so an item without infProt still keeps its text, with the other fields at
    // their defaults.
    item.XMLprotDFe = XMLprot;

    // Level 1 becomes this protocol alone. Without it the next cut would not be confined to the
    // protocol being read.
    Leitor.Nivel.Definir(1, XMLprot);
    if (Leitor.rExtrai(2, "infProt").empty()) return;
    item.Id = Leitor.rAtributo("Id").ToString();
    bool ok = false;
    item.tpAmb = StrToTipoAmbiente(ok, LerTexto(Leitor, "tpAmb"));
    item.verAplic = LerTexto(Leitor, "verAplic");
    item.chDFe = LerTexto(Leitor, "ch" + FtagGrupoMsg);
    item.dhRecbto = LerData(Leitor, tcDatHor, "dhRecbto");
    item.nProt = LerTexto(Leitor, "nProt");
    item.digVal = LerTexto(Leitor, "digVal");
    item.cStat = LerInteiro(Leitor, "cStat");
    item.xMotivo = LerTexto(Leitor, "xMotivo");
    item.cMSg = LerInteiro(Leitor, "cMsg");
    item.xMsg = LerTexto(Leitor, "xMsg");
}
