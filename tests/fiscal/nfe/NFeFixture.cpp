#include "NFeFixture.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>
#include <stdexcept>

#include "Programa.h"
#include "TestCertificates.h"
#include "TestPaths.h"
#include "fiscal/dfe/ROZuDFeSSL.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/TextUtil.h"

namespace {

struct LiberaDoc {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using DocPtr = std::unique_ptr<xmlDoc, LiberaDoc>;

std::string TextoDoElemento(xmlNode* No, const std::string& Nome) {
    for (xmlNode* n = No; n; n = n->next) {
        if (n->type == XML_ELEMENT_NODE && Nome == reinterpret_cast<const char*>(n->name)) {
            std::unique_ptr<xmlChar, decltype(xmlFree)> c(xmlNodeGetContent(n), xmlFree);
            return c ? reinterpret_cast<const char*>(c.get()) : "";
        }
        std::string r = TextoDoElemento(n->children, Nome);
        if (r != "(ausente)") return r;
    }
    return "(ausente)";
}

}  // namespace

std::string LerDadoNFe(const std::string& Nome) {
    return LerArquivoBytes(PastaFontes() + "/tests/fiscal/nfe/data/" + Nome);
}

const std::string& NFeTesteAssinada() {
    static const std::string Assinada = [] {
        TDFeSSL ssl;
        ssl.SetSSLCryptLib(cryOpenSSL);
        ssl.SetSSLXmlSignLib(xsLibXml2);
        ssl.SetArquivoPFX(CertificadoTeste("a1.pfx"));
        ssl.SetSenha(SenhaCertificadoTeste);
        return ssl.Assinar(LerDadoNFe("nfe55.xml"), "NFe", "infNFe");
    }();
    return Assinada;
}

std::string ElementoNFe(const std::string& Texto) { return TextoEntreMarcas(Texto, "<NFe xmlns", "</NFe>", true); }

bool Xmlsec1AceitaNFe(const std::string& XML, const std::string& Pasta) {
    const std::string Arquivo = Pasta + "/assinado.xml";
    GravarArquivoAtomico(Arquivo, XML);
    try {
        ExecutarPrograma({"xmlsec1", "--verify", "--trusted-pem", CertificadoTeste("ca.pem"), "--id-attr:Id",
                          "http://www.portalfiscal.inf.br/nfe:infNFe", Arquivo});
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

std::string TextoDoElementoXml(const std::string& XML, const std::string& Nome) {
    DocPtr Doc(xmlReadMemory(XML.data(), static_cast<int>(XML.size()), "nfe.xml", nullptr,
                             XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!Doc) return "(mal formado)";
    return TextoDoElemento(xmlDocGetRootElement(Doc.get()), Nome);
}

FusoPorEstadoNFe::FusoPorEstadoNFe() {
    anterior_.Assign(FusoHorarioGlobal());
    FusoHorarioGlobal().SetModoDeteccao(tzPCN);
}

FusoPorEstadoNFe::~FusoPorEstadoNFe() { FusoHorarioGlobal().Assign(anterior_); }
