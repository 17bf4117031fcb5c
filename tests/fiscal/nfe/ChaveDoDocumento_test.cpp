// The access key in the Id of a document written elsewhere, one rule in the three stacks: a signed document read
// keeps its Id, an unsigned one takes the key of its fields, each change with an alert naming the Id and the key;
// a processed file whose protocol is of another key is an alert, and the builder wraps nothing.

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "DocumentoExternoFixture.h"
#include "TestPaths.h"
#include "Xmlsec1.h"
#include "fiscal/xml/XmlDeclaracao.h"

namespace chave_do_documento_test {
using namespace externo;

namespace {

template <class Pilha>
class ChaveDoDocumento : public ::testing::Test {};
using Pilhas = ::testing::Types<PilhaCTe, PilhaNFe, PilhaMDFe>;
TYPED_TEST_SUITE(ChaveDoDocumento, Pilhas, NomesDasPilhas);

constexpr const char* AlertaDaChave = "Id(Chave de acesso)";

struct Escrito {
    std::string Id, Xml, Alertas;
};

template <class Pilha>
Escrito LidoEEscrito(const std::string& Xml) {
    typename Pilha::Modelo modelo;
    Ler<Pilha>(modelo, Xml);
    typename Pilha::Escritor W(modelo);
    W.GerarXml();
    return {Pilha::Id(modelo), W.Gerador.ArquivoFormatoXML, W.Gerador.ListaDeAlertas.Text()};
}

template <class Pilha>
std::string IdLido(const std::string& Xml) {
    typename Pilha::Modelo modelo;
    Ler<Pilha>(modelo, Xml);
    return Pilha::Id(modelo);
}

// The document with another number: its Id no longer agrees with its fields.
template <class Pilha>
std::string OutroNumero(const std::string& Xml) {
    const std::string tag = Pilha::Numero;
    const std::string alterado =
        std::regex_replace(Xml, std::regex("<" + tag + ">[0-9]+</" + tag + ">"), "<" + tag + ">9876</" + tag + ">",
                           std::regex_constants::format_first_only);
    if (alterado == Xml) throw std::logic_error("sem " + tag);
    return alterado;
}

// The key of the Id with its last digit changed.
std::string OutraChave(const std::string& Chave) {
    return Chave.substr(0, Chave.size() - 1) + (Chave.back() == '0' ? "1" : "0");
}

template <class Pilha>
std::string Namespace() {
    const std::string elemento = Pilha::ElementoId;
    return elemento.substr(0, elemento.rfind(':'));
}

// A document read and written again: signed or not, its Id agreeing with its fields or not (the number changed
// before signing, so that the signature of each signed variant verifies).
TYPED_TEST(ChaveDoDocumento, ASignedDocumentKeepsItsIdAndAnUnsignedOneIsReKeyedAlwaysWithAnAlert) {
    using Pilha = TypeParam;
    const std::string prefixo = Pilha::Raiz;
    const std::string original = RetirarDeclaracaoXML(Pilha::Original());
    const std::string id = IdLido<Pilha>(original);
    ASSERT_EQ(id.size(), prefixo.size() + 44) << id;
    const struct {
        const char* nome;
        std::string xml;
        bool assinado, mesmoId;
        const char* alerta;  // null when the Id is written as read without a word
    } casos[] = {
        {"signed, fields agree", Assinar<Pilha>(original), true, true, nullptr},
        {"signed, number changed", Assinar<Pilha>(OutroNumero<Pilha>(original)), true, true,
         "o Id assinado foi mantido"},
        {"unsigned, fields agree", original, false, true, nullptr},
        {"unsigned, number changed", OutroNumero<Pilha>(original), false, false, "recebeu a nova chave"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        if (c.assinado) {
            ASSERT_TRUE(Xmlsec1Aceita(c.xml, PastaTemporariaTeste(), Pilha::ElementoId));
        }
        ASSERT_EQ(IdLido<Pilha>(c.xml), id);
        const Escrito escrito = LidoEEscrito<Pilha>(c.xml);
        EXPECT_EQ(escrito.Id == id, c.mesmoId) << escrito.Id;
        EXPECT_EQ(escrito.Id.rfind(prefixo, 0), 0u) << escrito.Id;
        EXPECT_NE(escrito.Xml.find("Id=\"" + escrito.Id + "\""), std::string::npos);
        if (c.alerta) {
            EXPECT_NE(escrito.Alertas.find(c.alerta), std::string::npos) << escrito.Alertas;
            EXPECT_NE(escrito.Alertas.find("O Id " + id + " não confere"), std::string::npos) << escrito.Alertas;
            if (!c.assinado) {
                EXPECT_NE(escrito.Alertas.find("(chave " + escrito.Id.substr(prefixo.size())), std::string::npos)
                    << escrito.Alertas;
            }
        } else {
            EXPECT_EQ(escrito.Alertas.find(AlertaDaChave), std::string::npos) << escrito.Alertas;
        }
        if (c.assinado) {
            EXPECT_NE(escrito.Xml.find("<Reference URI=\"#" + id + "\""), std::string::npos);
            EXPECT_TRUE(Xmlsec1Aceita(escrito.Xml, PastaTemporariaTeste(), Pilha::ElementoId)) << escrito.Xml;
        }
    }
}

// The processed-file builder joins a document only with the protocol of its key; the writer of a processed
// document read says when its protocol is of another key.
TYPED_TEST(ChaveDoDocumento, AProtocolOfAnotherKeyIsAnAlertAndNothingIsWrapped) {
    using Pilha = TypeParam;
    const std::string prefixo = Pilha::Raiz;
    const std::string assinado = RetirarDeclaracaoXML(Pilha::Assinado());
    ASSERT_TRUE(Xmlsec1Aceita(assinado, PastaTemporariaTeste(), Pilha::ElementoId));
    const std::string id = IdLido<Pilha>(assinado);
    const std::string chave = id.substr(prefixo.size()), outra = OutraChave(chave);
    const std::string semAssinatura = RetirarDeclaracaoXML(Pilha::Original());
    const std::string alerta = "O Id " + id + " ";
    const struct {
        const char* nome;
        std::string documento, chaveProtocolo;
        bool junta;
    } casos[] = {
        {"signed, its own key", assinado, chave, true},
        {"signed, another key", assinado, outra, false},
        {"unsigned, another key", semAssinatura, outra, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        typename Pilha::Processador proc;
        Pilha::Juntar(proc, c.documento, ProtocoloDe<Pilha>(c.chaveProtocolo));
        EXPECT_EQ(proc.GerarXML(), c.junta) << proc.Gerador.ListaDeAlertas.Text();
        const std::string& processado = proc.Gerador.ArquivoFormatoXML;
        if (c.junta) {
            EXPECT_NE(processado.find(c.documento), std::string::npos);
            EXPECT_TRUE(Xmlsec1Aceita(processado, PastaTemporariaTeste(), Pilha::ElementoId)) << processado;
        } else {
            EXPECT_EQ(processado, "");
            const std::string alertas = proc.Gerador.ListaDeAlertas.Text();
            EXPECT_NE(alertas.find(alerta), std::string::npos) << alertas;
            EXPECT_NE(alertas.find(std::string(Pilha::TagChave) + " \"" + outra + "\""), std::string::npos) << alertas;
        }

        // The same document read inside its processed wrapper, and written again.
        const std::string lido = "<" + std::string(Pilha::RaizProcessada) + " versao=\"" + Pilha::VersaoProcessado +
                                 "\" xmlns=\"" + Namespace<Pilha>() + "\">" + c.documento +
                                 ProtocoloDe<Pilha>(c.chaveProtocolo) + "</" + Pilha::RaizProcessada + ">";
        const Escrito escrito = LidoEEscrito<Pilha>(lido);
        EXPECT_EQ(escrito.Alertas.find("não é a chave do protocolo") == std::string::npos, c.junta) << escrito.Alertas;
    }
}

}  // namespace

}  // namespace chave_do_documento_test
