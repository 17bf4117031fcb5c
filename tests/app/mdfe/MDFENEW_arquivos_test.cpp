// The desk's file tools: reload of a sent manifest, reprint, "Copia Ctes", the portal's pages, the tag view and the
// cleanup of the service files.

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QPlainTextEdit>
#include <QPushButton>

#include "ArquivoManifestoFixture.h"
#include "AssinadorTeste.h"
#include "EmissaoMdfeFixture.h"
#include "FormasUTF16.h"
#include "XmlTeste.h"
#include "app/base/LimpezaArquivos.h"
#include "app/base/NavegadorSistema.h"
#include "app/base/PastasEmpresa.h"
#include "app/dados/module.h"
#include "fiscal/dfe/ListaDocumentos.h"
#include "fiscal/xml/XmlDeclaracao.h"
#include "fiscal/xml/XmlTags.h"
#include "platform/rtl/Arquivos.h"

namespace mdfenew_arquivos_test {

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Arquivos(const std::string& Pasta) {
    std::vector<std::string> nomes;
    for (const auto& e : fs::directory_iterator(Pasta)) nomes.push_back(e.path().filename().string());
    std::sort(nomes.begin(), nomes.end());
    return nomes;
}

void Escrever(const std::string& Arquivo, const std::string& Texto) {
    fs::create_directories(fs::path(Arquivo).parent_path());
    std::ofstream(Arquivo, std::ios::binary) << Texto;
}

class ArquivosMdfe : public EmissaoMdfe {
protected:
    // Manifest 20 of a carrier: two unloading cities, three CT-e.
    TArquivoManifesto Carga() {
        TArquivoManifesto m;
        m.Numero = 20;
        m.Descargas = {{"CAMPINAS", {ChaveCTe(201), ChaveCTe(202)}}, {"SANTA BARBARA D'OESTE", {ChaveCTe(203)}}};
        return m;
    }
    void Carregar(const std::string& Arquivo, bool Erro = false) {
        prompter_.EsperarArquivo("Selecione a NFE", Arquivo);
        if (Erro) prompter_.EsperarErroIniciado("");
        M().btnCarregarManifesto->click();
    }
    std::vector<std::vector<std::string>> Documentos() {
        return Consultar(
            "SELECT `DESCARGA`, `chave`, `nf`, `PESOB`, COALESCE(`UFDESCARGA`, '') FROM `mdfe_nfs` "
            "WHERE `nummdfe` = '20' ORDER BY `id`");
    }
};

// The rows of the file replace the manifest's; loading it again updates the same rows.
TEST_F(ArquivosMdfe, RecargaDeManifestoEnviado) {
    const std::string arquivo = PastaMdfe() + "carga-mdfe.xml";
    const TArquivoManifesto m = Carga();
    m.Gravar(arquivo);
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        Carregar(arquivo);
        ASSERT_EQ(Linhas("mdfe", "nummdfe", "20"), 1);
        const auto cabecalho = Consultar(
            "SELECT `enviado`, `tipoemitente`, `modelo`, `serie`, `ufcarga`, `ufdescarga`, `chave_acesso`, "
            "`protocolo`, `nf1a`, `pesobruto` FROM `mdfe` WHERE `nummdfe` = '20'")[0];
        EXPECT_EQ(cabecalho, std::vector<std::string>({"1", "Transportadora", "58", "1", "MG", "SP", m.Chave(),
                                                       "931000000000777", "1234.56", "1500,5"}));
        EXPECT_EQ(Linhas("mdfe_mun_descarga", "nummdfe", "20"), 2);
        EXPECT_EQ(Linhas("mdfe_localcarga", "nummdfe", "20"), 1);
        EXPECT_EQ(Linhas("mdfe_uf_percurso", "num_mdfe", "20"), 1);
        EXPECT_EQ(Linhas("mdfe_veiculo", "num_mdfe", "20"), 1);
        const auto docs = Documentos();
        ASSERT_EQ(docs.size(), 3u);
        for (size_t i = 0; i < docs.size(); ++i) {
            EXPECT_EQ(docs[i][1], ChaveCTe(201 + static_cast<int>(i)));
            EXPECT_EQ(docs[i][2], docs[i][1].substr(25, 9));
            EXPECT_EQ(docs[i][3], "0");
        }
        EXPECT_EQ(docs[2][0], "SANTA BARBARA D'OESTE");
        EXPECT_EQ(Consultar("SELECT `placa`, `tara`, `nomecondutor`, `rntrc` FROM `mdfe_veiculo` WHERE "
                            "`num_mdfe` = '20'")[0],
                  std::vector<std::string>({"ABC1234", "5000", "JOAO MOTORISTA", "12345678"}));
    }
    EXPECT_EQ(DS("tblmdfe").FieldByName("nummdfe").AsString(), "20");
}

// The cargo value comes back with its cents.
TEST_F(ArquivosMdfe, RecargaGuardaOsCentavosDaCarga) {
    const std::string arquivo = PastaMdfe() + "meio-mdfe.xml";
    TArquivoManifesto m = Carga();
    m.VCarga = "25000.05";
    m.QCarga = "10.0000";
    m.Gravar(arquivo);
    Carregar(arquivo);
    EXPECT_EQ(Consultar("SELECT `nf1a`, `pesobruto` FROM `mdfe` WHERE `nummdfe` = '20'")[0],
              std::vector<std::string>({"25000.05", "10"}));
}

// A file without a manifest changes nothing.
TEST_F(ArquivosMdfe, RecargaSemManifesto) {
    const std::string arquivo = PastaMdfe() + "vazio.xml";
    Escrever(arquivo, "<?xml version=\"1.0\"?><nada/>");
    const auto antes = Consultar("SELECT COUNT(*) FROM `mdfe`")[0][0];
    Carregar(arquivo, true);
    EXPECT_EQ(Consultar("SELECT COUNT(*) FROM `mdfe`")[0][0], antes);
    EXPECT_EQ(Linhas("mdfe_nfs", "nummdfe", "20"), 0);
}

// The PDF is named after the file's number whatever the current row; the key is shown.
TEST_F(ArquivosMdfe, ReimpressaoNomeiaPeloNumeroDoArquivo) {
    TArquivoManifesto m;
    m.Numero = 12;
    m.Descargas = {{"CAMPINAS", {ChaveCTe(201)}}};
    const std::string arquivo = PastaMdfe() + m.Chave() + "-mdfe.xml";
    m.Gravar(arquivo);
    prompter_.EsperarMensagem(
        "Para reimprimir o Manifesto é necessario fazer download do xml no site do MDFE e baixar nos downloads");
    prompter_.EsperarConfirmacao("Fazer download do xml ?", false);
    prompter_.EsperarArquivo("Selecione o MDFe", arquivo);
    prompter_.EsperarMensagem(m.Chave());
    M().btnReimprimir->click();
    EXPECT_TRUE(fs::exists(PastaMdfe() + "MDFE 12.PDF"));
    EXPECT_FALSE(fs::exists(PastaMdfe() + m.Chave() + "-mdfe.pdf"));
}

// An Id that is no key names no file: nothing is printed or written (the reader refuses an Id without digits).
TEST_F(ArquivosMdfe, ReimpressaoComIdInvalido) {
    for (const std::string& id : std::vector<std::string>{"MDFe../../x", "MDFe../../" + std::string(38, '1')}) {
        SCOPED_TRACE(id);
        TArquivoManifesto m;
        m.Numero = 13;
        m.Id = id;
        m.Descargas = {{"CAMPINAS", {ChaveCTe(201)}}};
        const std::string arquivo = PastaMdfe() + "invalido.xml";
        m.Gravar(arquivo);
        const auto antes = Arquivos(PastaMdfe());
        const auto acima = Arquivos(PastasEmpresa("ALFA BETA").Empresa);
        prompter_.EsperarMensagem(
            "Para reimprimir o Manifesto é necessario fazer download do xml no site do MDFE e baixar nos downloads");
        prompter_.EsperarConfirmacao("Fazer download do xml ?", false);
        prompter_.EsperarArquivo("Selecione o MDFe", arquivo);
        prompter_.EsperarErroIniciado("");
        M().btnReimprimir->click();
        EXPECT_EQ(Arquivos(PastaMdfe()), antes);
        EXPECT_EQ(Arquivos(PastasEmpresa("ALFA BETA").Empresa), acima);
    }
}

// A processed manifest changed after its authorization still carries the authority's protocol: with its signature
// taken out, or its issuer renamed and signed again with another key (a valid signature, but not the digest the
// protocol authorized), the reprint and the reload refuse it, saying why, and nothing is printed or stored. What
// prints: the unsigned one bare, without the protocol (it claims nothing), and the authorized file.
TEST_F(ArquivosMdfe, ProcessadoAlteradoRecusado) {
    TArquivoManifesto m;
    m.Numero = 12;
    m.Descargas = {{"CAMPINAS", {ChaveCTe(201)}}};
    const std::string autorizado = m.Xml();
    const std::string semAssinatura = SemAssinaturaComOutroEmitente(autorizado);
    const std::string assinadoDeNovo = AssinadoDeNovoComOutroEmitente(autorizado, "MDFe", "infMDFe");
    const struct {
        const char* nome;
        std::string recusado, recusa, impresso;
    } casos[] = {
        {"signature taken out", semAssinatura,
         "Falha na validação da assinatura do Manifesto: 12 " + std::string(DocumentoNaoAssinado) +
             ProcessadoSemAssinatura,
         ElementoComNamespace(semAssinatura, "MDFe")},
        {"signed again", assinadoDeNovo, RecusaDeOutroTexto(autorizado, assinadoDeNovo, m.Chave()), autorizado},
    };
    const std::string arquivo = PastaMdfe() + m.Chave() + "-mdfe.xml";
    const auto Reimprimir = [&] {
        prompter_.EsperarMensagem(
            "Para reimprimir o Manifesto é necessario fazer download do xml no site do MDFE e baixar nos downloads");
        prompter_.EsperarConfirmacao("Fazer download do xml ?", false);
        prompter_.EsperarArquivo("Selecione o MDFe", arquivo);
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        fs::remove(PastaMdfe() + "MDFE 12.PDF");
        Escrever(arquivo, c.recusado);
        Reimprimir();
        prompter_.EsperarErroIniciado("");
        M().btnReimprimir->click();
        ASSERT_FALSE(prompter_.Registro.empty());
        EXPECT_TRUE(prompter_.Registro.back().ends_with(c.recusa)) << prompter_.Registro.back();
        EXPECT_FALSE(fs::exists(PastaMdfe() + "MDFE 12.PDF"));

        Carregar(arquivo, true);
        EXPECT_TRUE(prompter_.Registro.back().ends_with(c.recusa)) << prompter_.Registro.back();
        EXPECT_EQ(Linhas("mdfe", "nummdfe", "12"), 0);

        Escrever(arquivo, c.impresso);
        Reimprimir();
        prompter_.EsperarMensagem(m.Chave());
        M().btnReimprimir->click();
        EXPECT_TRUE(fs::exists(PastaMdfe() + "MDFE 12.PDF"));
    }
}

// A manifest file in UTF-16, in any form, is refused by the reload naming the file, before anything converts it, and
// nothing is stored.
TEST_F(ArquivosMdfe, ArquivoEmUTF16Recusado) {
    const std::string arquivo = PastaMdfe() + "carga-mdfe.xml";
    Carga().Gravar(arquivo);
    const std::string xml = RetirarDeclaracaoXML(LerArquivoBytes(arquivo));
    for (const auto& [forma, bytes] : FormasUTF16(xml)) {
        SCOPED_TRACE(forma);
        Escrever(arquivo, bytes);
        Carregar(arquivo, true);
        EXPECT_EQ(prompter_.Registro.back(),
                  "erro: " + arquivo + ": o documento está em UTF-16, e os leiautes exigem UTF-8");
        EXPECT_EQ(Linhas("mdfe", "nummdfe", "20"), 0);
    }
}

// Existing copies are kept; a line whose key is no key is skipped and listed.
TEST_F(ArquivosMdfe, CopiaCtes) {
    Manifesto("30", 1, {{"301", ChaveCTe(301), 1, "1"}, {"302", "../x", 1, "1"}});
    IrPara("30");
    const std::string cte = PastasEmpresa("ALFA BETA").CTe + "/";
    Escrever(cte + ChaveCTe(301) + "-cte.xml", "novo");
    Escrever(cte + "301.PDF", "pdf");
    Escrever(cte + "copia/" + ChaveCTe(301) + "-cte.xml", "antigo");
    Escrever(cte + "../x-cte.xml", "fora");
    M().btnCopiaCtes->click();
    EXPECT_EQ(LerArquivoTexto(cte + "copia/" + ChaveCTe(301) + "-cte.xml"), "antigo");
    EXPECT_EQ(LerArquivoTexto(cte + "copia/301.PDF"), "pdf");
    EXPECT_EQ(Arquivos(cte + "copia"), std::vector<std::string>({"301.PDF", ChaveCTe(301) + "-cte.xml"}));
    EXPECT_NE(M().MemoDados->toPlainText().indexOf("../x"), -1);
}

// One file per pattern, in mixed case, goes; the documents stay.
TEST_F(ArquivosMdfe, LimpezaDosArquivosDeServico) {
    for (const std::string& padrao : PadroesLimpeza(TLimpezaArquivos::Oculta)) {
        std::string nome = "Lote1" + padrao.substr(1);
        for (size_t i = 0; i < nome.size(); i += 2) nome[i] = static_cast<char>(std::toupper(nome[i]));
        Escrever(PastaMdfe() + nome, "x");
    }
    for (const char* documento : {"x-mdfe.xml", "y-procEventoMDFe.xml", "MDFE 1.PDF"})
        Escrever(PastaMdfe() + documento, "x");
    M().LimparServicos();
    EXPECT_EQ(Arquivos(PastaMdfe()), std::vector<std::string>({"MDFE 1.PDF", "x-mdfe.xml", "y-procEventoMDFe.xml"}));
}

// Both buttons open the portal's pages; HostMDFe names another host, and a host with a path is refused.
TEST_F(ArquivosMdfe, PaginasDoPortal) {
    std::vector<std::string> abertos;
    DefinirAbridorEndereco([&](const std::string& Url) { abertos.push_back(Url); });
    const std::string ini = M().Sessao().ArquivoConfiguracao;
    const std::string original = fs::exists(ini) ? LerArquivoTexto(ini) : "";
    M().btnConsultarPortal->click();
    M().btnDownloadMdfe->click();
    Escrever(ini, original + "\n[Portais]\nHostMDFe=mdfe.test\n");
    M().btnConsultarPortal->click();
    Escrever(ini, original + "\n[Portais]\nHostMDFe=mdfe.test/x\n");
    prompter_.EsperarErroIniciado("");
    M().btnConsultarPortal->click();
    Escrever(ini, original);
    DefinirAbridorEndereco({});
    EXPECT_EQ(abertos, std::vector<std::string>({"https://dfe-portal.svrs.rs.gov.br/Mdfe/Consulta",
                                                 "https://dfe-portal.svrs.rs.gov.br/MDFESSL/DownloadXMLDFe",
                                                 "https://mdfe.test/Mdfe/Consulta"}));
}

// The main tags, each followed by a line of dashes; the first CT-e key last.
TEST_F(ArquivosMdfe, VisaoDasTags) {
    const std::string arquivo = PastaMdfe() + "carga-mdfe.xml";
    const TArquivoManifesto m = Carga();
    m.Gravar(arquivo);
    prompter_.EsperarArquivo("Selecione a NFE", arquivo);
    M().BitBtn19->click();
    const QStringList linhas = M().MemoTags->toPlainText().split('\n');
    const std::string traco(48, '-');
    const std::vector<std::string> esperadas = {"31",
                                                "2",
                                                "",
                                                "58",
                                                "1",
                                                "20",
                                                "MG",
                                                "SP",
                                                "BELO HORIZONTE",
                                                "RJ",
                                                "12345678000195",
                                                "ALFA BETA",
                                                "1234.56",
                                                "1500.5000",
                                                "CAMPINAS",
                                                ChaveCTe(201)};
    ASSERT_GE(linhas.size(), static_cast<qsizetype>(esperadas.size() * 2));
    const qsizetype inicio = linhas.size() - static_cast<qsizetype>(esperadas.size() * 2);
    for (size_t i = 0; i < esperadas.size(); ++i) {
        EXPECT_EQ(linhas[inicio + 2 * i].toStdString(), esperadas[i]) << i;
        EXPECT_EQ(linhas[inicio + 2 * i + 1].toStdString(), traco);
    }
}

}  // namespace

}  // namespace mdfenew_arquivos_test
