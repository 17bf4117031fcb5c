// A signed CT-e or CT-e OS whose start tags of a party or of the chartering group are written with what XML allows
// inside a tag (blanks, a line end, the namespace declared again): the signature stays valid, and every way in reads,
// and the DACTE prints, the values signed.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ConhecimentoFixture.h"
#include "DACTeFixture.h"
#include "fiscal/cte/pcteCTeR.h"
#include "fiscal/dfe/ListaDocumentos.h"
#include "fiscal/xml/XmlDeclaracao.h"
#include "platform/rtl/Arquivos.h"

namespace marcas_de_abertura_cte_test {

namespace {

// The text with the first start tag Marca ("<xNome>") inside the first element Grupo written with Dentro before its
// ">".
std::string NoGrupo(const std::string& Xml, const std::string& Grupo, const std::string& Marca,
                    const std::string& Dentro) {
    const size_t inicio = Xml.find("<" + Grupo + ">");
    const size_t p = Xml.find(Marca, inicio);
    if (inicio == std::string::npos || p == std::string::npos || p > Xml.find("</" + Grupo + ">", inicio))
        throw std::logic_error("sem " + Marca + " em " + Grupo);
    return Xml.substr(0, p) + Marca.substr(0, Marca.size() - 1) + Dentro + ">" + Xml.substr(p + Marca.size());
}

// A way into the document: its name and the call that takes the signed text and gives the document read.
struct Via {
    const char* nome;
    std::function<cte::TCTe(cte_teste::ComponenteCTeTeste&, const std::string&)> ler;
};

cte::TCTe PelaLista(cte_teste::ComponenteCTeTeste& T, const std::function<void(cte::TConhecimentos&)>& Carregar) {
    auto& lista = T.Componente.Conhecimentos();
    lista.Clear();
    Carregar(lista);
    ConferirAssinaturasCarregadas(lista);
    if (lista.Count() != 1) throw std::logic_error("documentos carregados: " + std::to_string(lista.Count()));
    return lista.Items(0).CTe;
}

const std::vector<Via>& Vias() {
    static const std::vector<Via> vias = {
        {"the document reader",
         [](cte_teste::ComponenteCTeTeste&, const std::string& Xml) {
             cte::TCTe lido;
             cte::TCTeR leitor(lido);
             leitor.Leitor.Arquivo = Xml;
             leitor.LerXml();
             return lido;
         }},
        {"the list's text load",
         [](cte_teste::ComponenteCTeTeste& T, const std::string& Xml) {
             return PelaLista(T, [&](auto& L) { L.LoadFromString(Xml); });
         }},
        {"the list's stream load",
         [](cte_teste::ComponenteCTeTeste& T, const std::string& Xml) {
             return PelaLista(T, [&](auto& L) {
                 std::istringstream fluxo(Xml);
                 L.LoadFromStream(fluxo);
             });
         }},
        {"the list's file load",
         [](cte_teste::ComponenteCTeTeste& T, const std::string& Xml) {
             const std::string arquivo = T.Pasta + "/respelado.xml";
             GravarArquivoAtomico(arquivo, Xml);
             return PelaLista(T, [&](auto& L) { L.LoadFromFile(arquivo); });
         }},
    };
    return vias;
}

// What XML allows between a start tag's name and its ">" without changing what was signed.
const char* const Dentros[] = {" ", "\t", "\n", "\r\n", " xmlns=\"http://www.portalfiscal.inf.br/cte\""};

}  // namespace

class MarcasDeAberturaCTe : public dacte_teste::DACTeTeste {};

// The sender's name and the recipient's CNPJ, their start tags so written, read and print as signed.
TEST_F(MarcasDeAberturaCTe, PartiesReadAndPrintAsSigned) {
    cte_teste::ComponenteCTeTeste t;
    cte::Conhecimento& doc = t.NovoDocumento(1);
    doc.CTe.rem.xNome = "CT-E EMITIDO EM HOMOLOGACAO";
    doc.CTe.dest.CNPJCPF = "06539526000120";
    doc.Assinar();
    const std::string assinado = RetirarDeclaracaoXML(doc.XMLAssinado());
    for (const char* dentro : Dentros) {
        SCOPED_TRACE(testing::PrintToString(std::string(dentro)));
        const std::string xml = NoGrupo(NoGrupo(assinado, "rem", "<xNome>", dentro), "dest", "<CNPJ>", dentro);
        for (const Via& via : Vias()) {
            SCOPED_TRACE(via.nome);
            const cte::TCTe lido = via.ler(t, xml);
            EXPECT_EQ(lido.rem.xNome, "CT-E EMITIDO EM HOMOLOGACAO");
            EXPECT_EQ(lido.dest.CNPJCPF, "06539526000120");
            const std::string texto = TextoPagina1(lido, "respelado");
            EXPECT_NE(texto.find("REMETENTE CT-E EMITIDO EM HOMOLOGACAO ENDEREÇO"), std::string::npos) << texto;
            EXPECT_NE(texto.find("CNPJ/CPF 06.539.526/0001-20"), std::string::npos) << texto;
        }
    }
}

// The chartering term of a CT-e OS without a vehicle, its group's and its own start tags so written, reads and
// prints as signed.
TEST_F(MarcasDeAberturaCTe, CharteringTermReadsAndPrintsAsSigned) {
    cte_teste::ComponenteCTeTeste t(cte::moCTeOS);
    cte::Conhecimento& doc = t.NovoDocumento(1);
    doc.CTe.infCTeNorm.rodoOS.TAF = "000000032164";
    doc.CTe.infCTeNorm.rodoOS.veic = cte::TVeicOS();
    doc.Assinar();
    const std::string assinado = RetirarDeclaracaoXML(doc.XMLAssinado());
    for (const char* dentro : Dentros) {
        SCOPED_TRACE(testing::PrintToString(std::string(dentro)));
        const std::string xml =
            NoGrupo(NoGrupo(assinado, "rodoOS", "<rodoOS>", dentro), "rodoOS" + std::string(dentro), "<TAF>", dentro);
        for (const Via& via : Vias()) {
            SCOPED_TRACE(via.nome);
            const cte::TCTe lido = via.ler(t, xml);
            EXPECT_EQ(lido.infCTeNorm.rodoOS.TAF, "000000032164");
            const std::string texto = TextoPagina1(lido, "respelado");
            EXPECT_NE(texto.find("TERMO AUTORIZAÇÃO DE FRETAMENTO 000000032164"), std::string::npos) << texto;
        }
    }
}

}  // namespace marcas_de_abertura_cte_test
