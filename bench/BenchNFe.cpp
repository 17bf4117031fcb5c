/*
 * Times an NF-e's way through the component's list, then the loading of lots made from that same
 * document. The note is first grown and signed once, because the floors are built from its signed
 * XML. Its signed text is then copied into the lot files before the list is cleared and reused for
 * loading. One component serves both parts, so their order matters.
 */
#include "bench/BenchNFe.h"

#include <cstdio>
#include <filesystem>

#include "bench/Medida.h"
#include "bench/Pisos.h"
#include "fiscal/nfe/ROZuNFe.h"
#include "fiscal/xml/XmlDeclaracao.h"
#include "platform/rtl/Arquivos.h"

namespace {

void ConfigurarNFe(nfe::TROZuNFe& Componente, const std::string& Esquema, const std::string& PFX,
                   const std::string& Senha) {
    nfe::TConfiguracoesNFe& config = Componente.Configuracoes();
    config.Geral().SetSSLCryptLib(cryOpenSSL);
    config.Geral().SetSSLXmlSignLib(xsLibXml2);
    config.Certificados().SetArquivoPFX(PFX);
    config.Certificados().SetSenha(Senha);
    config.WebServices().TimeZoneConf.SetModoDeteccao(tzPCN);
    // The component takes the schemas' folder while the caller passes the schema file, so the file
    // name is dropped.
    config.Arquivos().SetPathSchemas(std::filesystem::path(Esquema).parent_path().string());
    config.Arquivos().Salvar = false;
}

}  // namespace

void MedirListaNFe(const std::string& Arquivo, const std::string& Esquema, const std::string& PFX,
                   const std::string& Senha, const std::string& Pasta) {
    nfe::TROZuNFe componente;
    ConfigurarNFe(componente, Esquema, PFX, Senha);
    nfe::TNotasFiscais& lista = componente.NotasFiscais();
    lista.LoadFromString(LerArquivoBytes(Arquivo));
    nfe::NotaFiscal& nota = lista.Items(0);
    nota.NFe.Emit.CNPJCPF = componente.SSL().CertCNPJ();
    // A copy rather than a reference, so the source item does not depend on the collection that
    // grows below. The file must hold at least one item.
    const nfe::TDetCollectionItem primeiro = nota.NFe.Det.Items(0);
    while (nota.NFe.Det.Count() < 20) {
        nfe::TDetCollectionItem& item = nota.NFe.Det.New();
        item = primeiro;
        // The assignment also brings the first item's number, so it is set again afterwards. Count
        // already includes the new item: the second one gets 2.
        item.Prod.nItem = nota.NFe.Det.Count();
    }
    lista.Assinar();
    TPisos pisos(nota.XMLAssinado(), Esquema, PFX, Senha);

    constexpr int vezes = 100;
    const std::vector<double> m =
        MedianasIntercaladas({[&] {
                                  lista.Assinar();
                                  lista.Validar();
                              },
                              [&] { pisos.Serializar(); }, [&] { pisos.Interpretar(); }, [&] { pisos.Canonicalizar(); },
                              [&] { pisos.AssinarRSA(); }, [&] { pisos.Validar(); }},
                             vezes);
    // The medians follow the order of the list above: m[0] is the whole pipeline and m[1] to m[5]
    // are the five floors, each timed on its own and added up here.
    const double pisos_ = m[1] + m[2] + m[3] + m[4] + m[5];
    ImprimirTabela("NF-e de 20 itens pela lista, " + std::to_string(nota.XMLAssinado().size()) + " bytes (mediana de " +
                       std::to_string(vezes) + " rodadas intercaladas com os pisos)",
                   {{"gerar + assinar + validar", m[0], "soma dos pisos", pisos_}});
    std::printf("\nNF-e pela lista: razão para a soma dos pisos %.2fx (limite 2x)\n", m[0] / pisos_);

    // Lots of the signed NF-e under one root, loaded from their files.
    const std::string documento = RetirarDeclaracaoXML(nota.XMLAssinado());
    // The copies go in without their XML declaration, which is allowed only at the very start of a
    // document.
    const auto gravarLote = [&](int Quantidade) {
        std::string lote = "<enviNFe versao=\"4.00\"><idLote>1</idLote>";
        for (int i = 0; i < Quantidade; ++i) lote += documento;
        const std::string arquivo = Pasta + "/lote-" + std::to_string(Quantidade) + ".xml";
        GravarArquivoTexto(arquivo, lote + "</enviNFe>");
        return arquivo;
    };
    const std::string cinquenta = gravarLote(50), quatrocentos = gravarLote(400);
    const auto carregar = [&](const std::string& Lote) {
        // The closure keeps its own copy of the path. Clearing first makes each run load just its
        // own lot, and the clearing counts in the time; the note signed above belongs to this same
        // list, so its text was copied out beforehand.
        return [&componente, Lote] {
            componente.NotasFiscais().Clear();
            componente.NotasFiscais().LoadFromFile(Lote);
        };
    };
    const std::vector<double> lotes = MedianasIntercaladas({carregar(cinquenta), carregar(quatrocentos)}, 5);
    std::printf(
        "\nLoadFromFile de um lote de 50 NF-e: %.1f ms; de 400: %.1f ms; razão %.2fx (linear: 8x, limite 10x)\n",
        lotes[0] / 1000, lotes[1] / 1000, lotes[1] / lotes[0]);
}
