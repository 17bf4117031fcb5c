/*
 * Flattens the document groups of a CT-e into one list and then writes that list two to a table
 * row. The position in the list decides the half of the row, so both steps rely on the same
 * pairing from index 0. Adding, dropping or reordering entries moves every later document to
 * another half, and an NFC-e also changes its spelling.
 */
#include "fiscal/print/DACTeDocumentos.h"

#include <iterator>

#include "fiscal/cte/pcteCTe.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "fiscal/xml/ROZuValidador.h"
#include "platform/report/TabelaMemoria.h"
#include "platform/rtl/TextUtil.h"

namespace cte::dacte {

namespace {

// The kind of a previous paper document; the bill of lading has none and is not listed.
std::string TipoDocumentoPapel(TpcteTipoDocumentoAnterior Tipo) {
    // Indexed by the enum's value, so the order must follow the enum's; the empty text at index 13
    // holds a place and keeps "Outros" at 14.
    constexpr const char* Tipos[] = {"CTRC", "CTAC", "ACT",  "NF M7", "NF M27", "CAN", "CTMC",  "ATRE",
                                     "DTA",  "CAI",  "CCPI", "CA",    "TIF",    "",    "Outros"};
    // Stops the build when the table's length and the enum's last value part, but does not notice
    // two kinds that changed places.
    static_assert(std::size(Tipos) == daOutros + 1);
    return Tipos[Tipo];
}

TDocumentoOriginario Outro(const TInfOutrosCollectionItem& o, const std::string& Remetente, bool SegundaMetade,
                           const TRegrasOutros& Regras) {
    const std::string descricao = Trim(o.descOutros);
    switch (o.tpDoc) {
        case tdDeclaracao:
            return {"DECLAR", Remetente, Regras.PrefixoDeclaracao + o.nDoc};
        case tdDutoviario:
            return {"DUTO", Remetente, "Dutoviário Doc.: " + o.nDoc};
        case tdCFeSAT:
            // The empty entry is still appended by the caller, so the documents after it keep
            // their half of the row.
            if (!Regras.ListaCFeNFCe) return {};
            return {"CF-e SAT ", Remetente, "CF-e SAT.: " + o.nDoc};
        case tdNFCe:
            if (!Regras.ListaCFeNFCe) return {};
            // The description serves as the access key here. In such a key 25 characters (2 + 4 +
            // 14 + 2 + 3) come before the nine of the document number, hence 26 and 9.
            return {(SegundaMetade ? "NFC-E " : "NFC-e ") + Utf8Trecho(descricao, 26, 9), ChaveEmGrupos(descricao), ""};
        case tdOutros:
        default:
            return {"Outros", Remetente, Utf8Prefixo(descricao, Regras.LetrasDescricao) + " Doc.: " + o.nDoc};
    }
}

}  // namespace

std::vector<TDocumentoOriginario> DocumentosOriginarios(const TCTe& c, const TRegrasOutros& Regras) {
    std::vector<TDocumentoOriginario> docs;
    const TInfDoc& infDoc = c.infCTeNorm.infDoc;
    const std::string remetente = MascararCNPJouCPF(c.rem.CNPJCPF);
    for (int i = 0; i < infDoc.infNF.Count(); ++i) {
        const TInfNFCollectionItem& nf = infDoc.infNF.Items(i);
        docs.push_back({"NF", remetente, nf.serie + "-" + nf.nDoc});
    }
    for (int i = 0; i < infDoc.infNFe.Count(); ++i) {
        const std::string& chave = infDoc.infNFe.Items(i).chave;
        // The key takes the issuer's column and the number is part of the kind, so the third text
        // stays empty.
        docs.push_back({"NF-E " + Utf8Trecho(chave, 26, 9), ChaveEmGrupos(chave), ""});
    }
    // The size before the append is the new entry's index: after three documents it is 3, odd, so
    // the next one falls in the second half of row two.
    for (int i = 0; i < infDoc.infOutros.Count(); ++i)
        docs.push_back(Outro(infDoc.infOutros.Items(i), remetente, docs.size() % 2 == 1, Regras));

    const TEmiDocAntCollection& anteriores = c.infCTeNorm.docAnt.emiDocAnt;
    for (int e = 0; e < anteriores.Count(); ++e) {
        const TEmiDocAntCollectionItem& emitente = anteriores.Items(e);
        const std::string documento = MascararCNPJouCPF(emitente.CNPJCPF);
        // Two passes over the same groups keep all paper documents of an issuer ahead of its
        // electronic ones; a single pass would mix them once an issuer has several groups.
        for (int i = 0; i < emitente.idDocAnt.Count(); ++i) {
            const TIdDocAntPapCollection& papeis = emitente.idDocAnt.Items(i).idDocAntPap;
            for (int p = 0; p < papeis.Count(); ++p) {
                const TIdDocAntPapCollectionItem& papel = papeis.Items(p);
                docs.push_back({TipoDocumentoPapel(papel.tpDoc), documento, papel.serie + "-" + papel.nDoc});
            }
        }
        for (int i = 0; i < emitente.idDocAnt.Count(); ++i) {
            const TIdDocAntEleCollection& eletronicos = emitente.idDocAnt.Items(i).idDocAntEle;
            for (int k = 0; k < eletronicos.Count(); ++k) {
                const TIdDocAntEleCollectionItem& ele = eletronicos.Items(k);
                // The layout version decides which field holds the key: chCTe from 3 on, chave
                // before.
                docs.push_back({"CT-E", ChaveEmGrupos(c.infCTe.versao >= 3 ? ele.chCTe : ele.chave), ""});
            }
        }
    }
    return docs;
}

void PreencherTabelaDocumentos(TTabelaMemoria& Tabela, const std::vector<TDocumentoOriginario>& Documentos) {
    Tabela.EmptyDataSet();
    for (size_t i = 0; i < Documentos.size(); i += 2) {
        Tabela.Append();
        // Five documents give rows (0, 1), (2, 3) and (4); in the last row the bound stops the
        // loop before any "_2" field is set. An empty list appends no row.
        for (size_t lado = 0; lado < 2 && i + lado < Documentos.size(); ++lado) {
            const std::string n = std::to_string(lado + 1);
            Tabela.SetField("TIPO_" + n, Documentos[i + lado].Tipo);
            Tabela.SetField("CNPJCPF_" + n, Documentos[i + lado].Emitente);
            Tabela.SetField("DOCUMENTO_" + n, Documentos[i + lado].Numero);
        }
        Tabela.Post();
    }
    Tabela.First();
}

}  // namespace cte::dacte
