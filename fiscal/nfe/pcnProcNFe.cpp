#include "fiscal/nfe/pcnProcNFe.h"

#include <tuple>
#include <utility>
#include <vector>

#include "fiscal/nfe/pcnConversaoNFe.h"
#include "fiscal/nfe/pcnNFeCampos.h"
#include "fiscal/xml/DocumentoProcessado.h"
#include "fiscal/xml/XmlEntidades.h"
#include "fiscal/xml/pcnAuxiliar.h"
#include "platform/rtl/TextUtil.h"

namespace nfe {

namespace {

constexpr TNomesProcessado Nomes = {"NFe",     "NFE",   "ID/NFE",       "Numero da chave da NFe",
                                    "protNFe", "chNFe", "PROTOCOLO/NFe"};
constexpr const char* Documentos[] = {"NFe"};

using TCampos = std::vector<std::pair<std::string, std::string>>;

// Appends an optional element: nothing when it has no content.
void Opcional(TCampos& Campos, const char* Tag, const std::string& Conteudo) {
    if (!Conteudo.empty()) Campos.emplace_back(Tag, Conteudo);
}

// The values of infProt in layout order, each ready to be written as markup.
struct TValoresInfProt {
    std::string Id;
    std::string tpAmb, verAplic, chNFe, dhRecbto, nProt, digVal, cStat, xMotivo, cMsg, xMsg;
};

// protNFe as one text without white space. The Id and the optional elements the schema admits (nProt, digVal,
// and the pair cMsg and xMsg, which only go together and only with a message) are left out without a value.
std::string ProtocoloNFe(const std::string& Versao, const TValoresInfProt& V) {
    TCampos Campos = {{"tpAmb", V.tpAmb}, {"verAplic", V.verAplic}, {"chNFe", V.chNFe}, {"dhRecbto", V.dhRecbto}};
    Opcional(Campos, "nProt", V.nProt);
    Opcional(Campos, "digVal", V.digVal);
    Campos.insert(Campos.end(), {{"cStat", V.cStat}, {"xMotivo", V.xMotivo}});
    if (!V.xMsg.empty()) Campos.insert(Campos.end(), {{"cMsg", V.cMsg}, {"xMsg", V.xMsg}});
    return ComporProtocolo("protNFe", EscaparXML(Versao), V.Id, Campos);
}

// A protNFe built from the protocol-query reply R: the reply's own tags with the receipt time and number of its
// protocol (or, for a cancelled document, of its cancellation), every value as the authority wrote it.
std::string ProtocoloDaSituacao(const TProcNFe& Proc, const std::string& R) {
    const std::string Status = Trim(ConteudoDaTag("cStat", R));
    const bool Cancelado = Status == "101" || Status == "151" || Status == "155";
    const std::string P =
        Cancelado ? TextoEntreMarcas(R, "<infCanc", "</infCanc>") : TextoEntreMarcas(R, "<infProt", "</infProt>");

    TValoresInfProt V;
    V.nProt = ConteudoDaTag("nProt", P);
    if (!V.nProt.empty()) V.Id = "ID" + V.nProt;
    V.tpAmb = ConteudoDaTag("tpAmb", R);
    V.verAplic = ConteudoDaTag("verAplic", R);
    V.chNFe = ConteudoDaTag("chNFe", R);
    V.dhRecbto = ConteudoDaTag("dhRecbto", P);
    V.digVal = ConteudoDaTag("digVal", R);
    V.cStat = ConteudoDaTag("cStat", R);
    V.xMotivo = ConteudoDaTag("xMotivo", R);
    V.cMsg = ConteudoDaTag("cMsg", R);
    V.xMsg = ConteudoDaTag("xMsg", R);
    return ProtocoloNFe(Proc.Versao, V);
}

// The state whose offset follows dhRecbto: the authority's letters at the start of verAplic, or, for a national
// authority ("SV..."), the state of the key's first two digits.
std::string UFDoProtocolo(const TProcNFe& Proc) {
    const std::string Sigla = Proc.verAplic.substr(0, 2);
    if (Sigla != "SV") return Sigla;
    const std::string Codigo = Proc.chNFe.substr(0, 2);
    return CodigoUFParaSigla(SomenteNumeros(Codigo) ? std::stoi(Codigo) : 0);
}

// A protNFe from the object's own fields, each value escaped.
std::string ProtocoloProprio(const TProcNFe& Proc) {
    TValoresInfProt V;
    if (!Proc.nProt.empty())
        V.Id = EscaparXML(Proc.nProt.find("ID") != std::string::npos ? Proc.nProt : "ID" + Proc.nProt);
    V.tpAmb = TipoAmbienteToStr(Proc.tpAmb);
    V.verAplic = EscaparXML(Proc.verAplic);
    V.chNFe = EscaparXML(Proc.chNFe);
    V.dhRecbto = DataHoraISO(Proc.dhRecbto);
    if (Proc.Versao >= "3.10")
        V.dhRecbto += FusoHorarioUF(UFDoProtocolo(Proc), Proc.dhRecbto, Proc.Gerador.Opcoes.FusoHorario);
    V.nProt = EscaparXML(Proc.nProt);
    V.digVal = EscaparXML(Proc.digVal);
    V.cStat = std::to_string(Proc.cStat);
    V.xMotivo = EscaparXML(Proc.xMotivo);
    V.cMsg = std::to_string(Proc.cMsg);
    V.xMsg = EscaparXML(Proc.xMsg);
    return ProtocoloNFe(Proc.Versao, V);
}

void CarregarEntradas(TProcNFe& Proc) {
    const TFontesProtocolo Fontes = {[&] { return ProtocoloProprio(Proc); },
                                     [&](const std::string& R) { return ProtocoloDaSituacao(Proc, R); }};
    std::tie(Proc.XML_NFe, Proc.XML_prot) =
        CarregarProcessado(Proc.Gerador, Nomes, {Proc.PathNFe, Proc.PathRetConsReciNFe, Proc.PathRetConsSitNFe},
                           Proc.chNFe, Proc.nProt, Fontes);
}

}  // namespace

void TProcNFe::Assign(const TProcNFe& Source) {
    if (this == &Source) return;
    TGerador Proprio = std::move(Gerador);
    *this = Source;
    Gerador = std::move(Proprio);
}

bool TProcNFe::GerarXML() {
    Gerador.ListaDeAlertas.Clear();
    if (XML_NFe.empty() && XML_prot.empty()) CarregarEntradas(*this);
    if (Gerador.ListaDeAlertas.Count() > 0) return false;
    const std::string Documento =
        DocumentoComProtocolo(Gerador, XML_NFe, "NFe", Documentos, "NFE", XML_prot, layout::IdNFe);
    if (!Documento.empty()) EscreverProcessado(Gerador, "nfeProc", Versao, NAME_SPACE_NFE, Documento, XML_prot);
    return Gerador.ListaDeAlertas.Count() == 0;
}

}  // namespace nfe
