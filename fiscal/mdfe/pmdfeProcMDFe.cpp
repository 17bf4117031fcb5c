#include "fiscal/mdfe/pmdfeProcMDFe.h"

#include <tuple>
#include <utility>
#include <vector>

#include "fiscal/mdfe/pmdfeConversaoMDFe.h"
#include "fiscal/mdfe/pmdfeMDFeCampos.h"
#include "fiscal/xml/DocumentoProcessado.h"
#include "platform/rtl/TextUtil.h"

namespace mdfe {

namespace {

constexpr TNomesProcessado Nomes = {"MDFe",     "MDFe",   "ID/MDFe",       "Numero da chave do MDFe",
                                    "protMDFe", "chMDFe", "PROTOCOLO/MDFe"};
constexpr const char* Documentos[] = {"MDFe"};

using TCampos = std::vector<std::pair<std::string, std::string>>;

// A protMDFe built from the consult reply R: its own tags as the authority wrote them, the receipt time and
// number from its infProt, or from its infCanc when the reply's first status is a cancellation (101). infFisco
// comes along when the reply holds a message code.
std::string ProtocoloDaSituacao(const TProcMDFe& Proc, const std::string& R) {
    const bool Cancelado = Trim(ConteudoDaTag("cStat", R)) == "101";
    const std::string F =
        Cancelado ? TextoEntreMarcas(R, "<infCanc", "</infCanc>") : TextoEntreMarcas(R, "<infProt", "</infProt>");
    const TCampos Campos = {
        {"tpAmb", ConteudoDaTag("tpAmb", R)},   {"verAplic", ConteudoDaTag("verAplic", R)},
        {"chMDFe", ConteudoDaTag("chMDFe", R)}, {"dhRecbto", ConteudoDaTag("dhRecbto", F)},
        {"nProt", ConteudoDaTag("nProt", F)},   {"digVal", ConteudoDaTag("digVal", R)},
        {"cStat", ConteudoDaTag("cStat", R)},   {"xMotivo", ConteudoDaTag("xMotivo", R)},
    };
    std::string InfFisco;
    if (!ConteudoDaTag("cMsg", R).empty())
        InfFisco = ElementoXml("cMsg", ConteudoDaTag("cMsg", R)) + ElementoXml("xMsg", ConteudoDaTag("xMsg", R));
    return ComporProtocolo("protMDFe", EscaparXML(Proc.Versao), "", Campos, InfFisco);
}

// A protMDFe from the object's own fields, each value escaped; infFisco only with a message.
std::string ProtocoloProprio(const TProcMDFe& Proc) {
    const TCampos Campos = {
        {"tpAmb", TipoAmbienteToStr(Proc.tpAmb)},
        {"verAplic", EscaparXML(Proc.verAplic)},
        {"chMDFe", EscaparXML(Proc.chMDFe)},
        {"dhRecbto", FormatDateTime("yyyy-mm-dd'T'hh:nn:ss", Proc.dhRecbto)},  // local time as kept, no zone
        {"nProt", EscaparXML(Proc.nProt)},
        {"digVal", EscaparXML(Proc.digVal)},
        {"cStat", std::to_string(Proc.cStat)},
        {"xMotivo", EscaparXML(Proc.xMotivo)},
    };
    std::string InfFisco;
    if (Proc.cMsg > 0 || !Proc.xMsg.empty())
        InfFisco = ElementoXml("cMsg", std::to_string(Proc.cMsg)) + ElementoXml("xMsg", EscaparXML(Proc.xMsg));
    return ComporProtocolo("protMDFe", EscaparXML(Proc.Versao), EscaparXML(Proc.Id), Campos, InfFisco);
}

void CarregarEntradas(TProcMDFe& Proc) {
    const TFontesProtocolo Fontes = {[&] { return ProtocoloProprio(Proc); },
                                     [&](const std::string& R) { return ProtocoloDaSituacao(Proc, R); }};
    std::tie(Proc.XML_MDFe, Proc.XML_Prot) =
        CarregarProcessado(Proc.Gerador, Nomes, {Proc.PathMDFe, Proc.PathRetConsReciMDFe, Proc.PathRetConsSitMDFe},
                           Proc.chMDFe, Proc.nProt, Fontes);
}

}  // namespace

bool TProcMDFe::GerarXML() {
    Gerador.ListaDeAlertas.Clear();
    if (XML_MDFe.empty() && XML_Prot.empty()) CarregarEntradas(*this);
    if (Gerador.ListaDeAlertas.Count() > 0) return false;
    // Either text alone would store a processed file without its document or without its protocol.
    const std::string Documento =
        DocumentoComProtocolo(Gerador, XML_MDFe, "MDFe", Documentos, "MDFe", XML_Prot, layout::IdMDFe);
    if (!Documento.empty()) EscreverProcessado(Gerador, "mdfeProc", Versao, NAME_SPACE_MDFE, Documento, XML_Prot);
    return Gerador.ListaDeAlertas.Count() == 0;
}

}  // namespace mdfe
