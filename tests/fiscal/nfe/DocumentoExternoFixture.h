#pragma once

// Test support for documents written elsewhere, over both document stacks: what a typed test needs of the CT-e
// and of the NF-e (reading, writing, the signed fixture, the values a check compares), and the comparisons of a
// text read and written again with the text it came from.

#include <string>
#include <utility>
#include <vector>

#include "fiscal/cte/pcteCTe.h"
#include "fiscal/cte/pcteCTeR.h"
#include "fiscal/cte/pcteCTeW.h"
#include "fiscal/cte/pcteEnvEventoCTe.h"
#include "fiscal/cte/pcteProcCTe.h"
#include "fiscal/mdfe/pmdfeEventoMDFe.h"
#include "fiscal/mdfe/pmdfeMDFe.h"
#include "fiscal/mdfe/pmdfeMDFeR.h"
#include "fiscal/mdfe/pmdfeMDFeW.h"
#include "fiscal/mdfe/pmdfeProcMDFe.h"
#include "fiscal/nfe/pcnEnvEventoNFe.h"
#include "fiscal/nfe/pcnNFe.h"
#include "fiscal/nfe/pcnNFeR.h"
#include "fiscal/nfe/pcnNFeW.h"
#include "fiscal/nfe/pcnProcNFe.h"
#include "fiscal/xml/pcnAuxiliar.h"

namespace externo {

struct PilhaCTe {
    using Modelo = cte::TCTe;
    using Leitor = cte::TCTeR;
    using Escritor = cte::TCTeW;
    static constexpr const char* Nome = "CT-e";
    static constexpr const char* Numero = "nCT";
    static constexpr const char* Raiz = "CTe";
    static constexpr bool AdmiteCNPJAlfanumerico = false;  // the layout's CNPJ pattern
    static constexpr const char* Grupo = "infCte";
    static constexpr const char* ElementoId = "http://www.portalfiscal.inf.br/cte:infCte";
    static constexpr const char* Esquema = "PL_CTe_300a_NT2022.001/cte_v3.00.xsd";
    static constexpr const char* Processado = "cte/cteProc_fusos.xml";
    // A group of the document's kind with another number, issuer and value, to be slipped in beside the real one.
    static constexpr const char* GrupoFalso =
        "<infCte versao=\"3.00\" Id=\"CTe35230311222333000181570010000099991102030409\"><ide><nCT>9999</nCT></ide>"
        "<emit><xNome>EMITENTE FALSO</xNome></emit><vPrest><vTPrest>999999.99</vTPrest></vPrest></infCte>";

    using Evento = cte::TEventoCTe;
    static constexpr const char* RaizProcessada = "cteProc";
    static constexpr const char* Pedido = "eventoCTe";
    static constexpr const char* ArquivoEvento = "cte/eventoCTe_entrega.xml";
    static constexpr const char* ElementoEvento = "http://www.portalfiscal.inf.br/cte:infEvento";
    static const std::string& Id(const Modelo& M) { return M.infCTe.Id; }
    static const std::string& Emitente(const Modelo& M) { return M.emit.xNome; }

    // The processed-file builder, its protocol element and the key in it, the version of both, and the texts it
    // joins.
    using Processador = cte::TProcCTe;
    static constexpr const char* Protocolo = "protCTe";
    static constexpr const char* TagChave = "chCTe";
    static constexpr const char* VersaoProcessado = "3.00";
    static void Juntar(Processador& P, const std::string& Documento, const std::string& Protocolo) {
        P.Versao = VersaoProcessado;
        P.XML_CTe = Documento;
        P.XML_prot = Protocolo;
    }

    // tests/data/cte/cte57.xml without its signature block.
    static std::string Original();
    // Original() signed over infCte, once per program.
    static const std::string& Assinado();
    // Number, issuer, total and documents, as one line to compare.
    static std::string Resumo(const Modelo& M);
};

// The CT-e OS (model 67), read, written and loaded by the CT-e stack: what differs is its document element, its
// processed file's root and its fixture.
struct PilhaCTeOS : PilhaCTe {
    static constexpr const char* Nome = "CT-e OS";
    static constexpr const char* Raiz = "CTeOS";
    static constexpr const char* RaizProcessada = "cteOSProc";

    // tests/data/cte/cteos67.xml without its signature block.
    static std::string Original();
    // Original() signed over infCte, once per program.
    static const std::string& Assinado();
};

struct PilhaNFe {
    using Modelo = nfe::TNFe;
    using Leitor = nfe::TNFeR;
    using Escritor = nfe::TNFeW;
    static constexpr const char* Nome = "NF-e";
    static constexpr const char* Numero = "nNF";
    static constexpr const char* Raiz = "NFe";
    static constexpr bool AdmiteCNPJAlfanumerico = false;  // the layout's CNPJ pattern
    static constexpr const char* Grupo = "infNFe";
    static constexpr const char* ElementoId = "http://www.portalfiscal.inf.br/nfe:infNFe";
    static constexpr const char* Esquema = "PL_009k_NT2023_001_v110a/nfe_v4.00.xsd";
    static constexpr const char* Processado = "nfe/nfeProc55_fusos.xml";
    static constexpr const char* GrupoFalso =
        "<infNFe versao=\"4.00\" Id=\"NFe35181211222333000181550010000099991123456780\"><ide><nNF>9999</nNF></ide>"
        "<emit><xNome>EMITENTE FALSO</xNome></emit><total><ICMSTot><vNF>999999.99</vNF></ICMSTot></total></infNFe>";

    using Evento = nfe::TEventoNFe;
    static constexpr const char* RaizProcessada = "nfeProc";
    static constexpr const char* Pedido = "evento";
    static constexpr const char* ArquivoEvento = "nfe/evento110110_cce.xml";
    static constexpr const char* ElementoEvento = "http://www.portalfiscal.inf.br/nfe:infEvento";
    static const std::string& Id(const Modelo& M) { return M.infNFe.ID; }
    static const std::string& Emitente(const Modelo& M) { return M.Emit.xNome; }

    using Processador = nfe::TProcNFe;
    static constexpr const char* Protocolo = "protNFe";
    static constexpr const char* TagChave = "chNFe";
    static constexpr const char* VersaoProcessado = "4.00";
    static void Juntar(Processador& P, const std::string& Documento, const std::string& Protocolo) {
        P.Versao = VersaoProcessado;
        P.XML_NFe = Documento;
        P.XML_prot = Protocolo;
    }

    // tests/data/nfe/nfe55.xml as the writer writes it, unsigned.
    static std::string Original();
    // Original() signed over infNFe, once per program.
    static const std::string& Assinado();
    // Number, issuer, total and items (code and description of each), as one line to compare.
    static std::string Resumo(const Modelo& M);
};

struct PilhaMDFe {
    using Modelo = mdfe::TMDFe;
    using Leitor = mdfe::TMDFeR;
    using Escritor = mdfe::TMDFeW;
    static constexpr const char* Nome = "MDF-e";
    static constexpr const char* Numero = "nMDF";
    static constexpr const char* Raiz = "MDFe";
    static constexpr bool AdmiteCNPJAlfanumerico = true;  // the layout's CNPJ pattern
    static constexpr const char* Grupo = "infMDFe";
    static constexpr const char* ElementoId = "http://www.portalfiscal.inf.br/mdfe:infMDFe";
    static constexpr const char* GrupoFalso =
        "<infMDFe versao=\"3.00\" Id=\"MDFe31240311222333000181580010000099991876543210\"><ide><nMDF>9999</nMDF>"
        "</ide><emit><xNome>EMITENTE FALSO</xNome></emit></infMDFe>";

    using Evento = mdfe::TEventoMDFe;
    static constexpr const char* RaizProcessada = "mdfeProc";
    static constexpr const char* Pedido = "eventoMDFe";
    static constexpr const char* ArquivoEvento = "mdfe/eventoMDFe_encerramento.xml";
    static constexpr const char* ElementoEvento = "http://www.portalfiscal.inf.br/mdfe:infEvento";
    static const std::string& Id(const Modelo& M) { return M.infMDFe.Id; }
    static const std::string& Emitente(const Modelo& M) { return M.emit.xNome; }

    using Processador = mdfe::TProcMDFe;
    static constexpr const char* Protocolo = "protMDFe";
    static constexpr const char* TagChave = "chMDFe";
    static constexpr const char* VersaoProcessado = "3.00";
    static void Juntar(Processador& P, const std::string& Documento, const std::string& Protocolo) {
        P.Versao = VersaoProcessado;
        P.XML_MDFe = Documento;
        P.XML_Prot = Protocolo;
    }

    // The manifest of tests/data/mdfe/mdfe-rodoviario.xml without its signature.
    static std::string Original();
    // Original() signed again over infMDFe, once per program.
    static const std::string& Assinado();
    // Number, issuer, plate and documents, as one line to compare.
    static std::string Resumo(const Modelo& M);
};

// Names each typed test after its stack's document element ("CTe", "NFe", "MDFe").
struct NomesDasPilhas {
    template <class Pilha>
    static std::string GetName(int) {
        return Pilha::Raiz;
    }
};

// The text signed over the stack's signed group with the test certificate.
template <class Pilha>
std::string Assinar(const std::string& Xml);

// The stack's event file (ArquivoEvento), signed over infEvento with the test certificate, once per program.
template <class Pilha>
const std::string& EventoAssinado();

// The text read into the model by the stack's reader.
template <class Pilha>
void Ler(typename Pilha::Modelo& M, const std::string& Xml) {
    typename Pilha::Leitor R(M);
    R.Leitor.Arquivo = Xml;
    R.LerXml();
}

// The model written by the stack's writer under the time-zone setting, its texts as held: the comparisons look at
// what the writer invents, not at accents it folds.
template <class Pilha>
std::string Escrever(typename Pilha::Modelo& M, const TTimeZoneConf& Fuso) {
    typename Pilha::Escritor W(M);
    W.Gerador.Opcoes.FusoHorario = Fuso;
    W.Gerador.Opcoes.RetirarAcentos = false;
    W.GerarXml();
    return W.Gerador.ArquivoFormatoXML;
}

// An authorization protocol of the stack for the key Chave, as the authority writes it.
template <class Pilha>
std::string ProtocoloDe(const std::string& Chave) {
    const std::string grupo = Pilha::Protocolo, tag = Pilha::TagChave;
    return "<" + grupo + " versao=\"" + Pilha::VersaoProcessado +
           "\"><infProt><tpAmb>2</tpAmb><verAplic>SVRS</verAplic><" + tag + ">" + Chave + "</" + tag +
           "><dhRecbto>2024-03-01T10:01:00-03:00</dhRecbto><nProt>931000000000777</nProt><cStat>100</cStat>"
           "<xMotivo>Autorizado o uso</xMotivo></infProt></" +
           grupo + ">";
}

// The time-zone settings a writer may run under: the computer's, the state rules, an offset typed by the user.
std::vector<TTimeZoneConf> FusosDoEscritor();

// The text with Trecho put in at the first Marca (before it, or just after it when Depois); std::logic_error
// when the text has no Marca.
std::string Inserir(std::string Texto, const std::string& Marca, const std::string& Trecho, bool Depois = false);

// The text with the first occurrence of each pair's first text replaced by its second, in order; std::logic_error
// when one is missing.
using Trocas = std::vector<std::pair<std::string, std::string>>;
std::string Trocado(std::string Texto, const Trocas& T);

// Each element with a text and each attribute of Escrito that Original does not hold at the same place (the
// same path, counting repeated siblings), as "path=value": what a writer invented or replaced. Numbers that
// read the same ("12" and "12.00") are the same value; namespace declarations are no attributes here.
std::vector<std::string> Inventados(const std::string& Original, const std::string& Escrito);

// Every element text of the form "yyyy-mm-ddThh:mm:ss" followed by an offset, in document order.
std::vector<std::string> DatasHoras(const std::string& Xml);

}  // namespace externo
