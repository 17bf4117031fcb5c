#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include "ConfigFiscalFixture.h"
#include "InicioFixture.h"
#include "RegistroGeral.h"
#include "app/CliqueMouse.h"
#include "app/base/ArquivosEstacao.h"
#include "app/base/ComponentesFiscais.h"
#include "app/base/PastasEmpresa.h"
#include "app/base/RotinasGerais.h"
#include "app/cte/nota.h"
#include "app/dados/AjusteTabelas.h"
#include "app/dados/CriacaoBanco.h"
#include "app/dados/module.h"
#include "platform/db/EscritorDDL.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/DateTime.h"

namespace {

namespace fs = std::filesystem;

// The company columns the older database lacks, each with its table and database.
struct ColunaNova {
    const char* tabela;
    const char* coluna;
};
constexpr ColunaNova ColunasNotas[] = {
    {"notassai", "fichavale"},     {"notassai", "planilha"},    {"notassai", "nomecliente"},
    {"notassai", "denegada"},      {"notassai", "mdfeenviado"}, {"notassai", "averbacao"},
    {"notassai", "tpamb"},         {"itensnota", "cteenviado"}, {"itensnota", "mdfeenviado"},
    {"itensnota", "incluidomdfe"},
};
constexpr const char* ColunasEmpresa[] = {"xseg", "cnpjseg", "apol", "averl", "email1", "email2", "email3"};

bool TemColuna(TConexaoBanco& Conexao, const std::string& Banco, const std::string& Tabela, const std::string& Coluna) {
    return !Conexao
                .Consultar(
                    "SELECT 1 FROM information_schema.columns WHERE table_schema = ? AND table_name = ? AND "
                    "column_name = ?",
                    {QString::fromStdString(Banco), QString::fromStdString(Tabela), QString::fromStdString(Coluna)})
                .empty();
}

// The whole creation over a company database of an older version: its missing columns and tables are added,
// every dataset it opens is open, the window shows the CT-e records on the last one, and the company's folders
// and the CT-e component's paths are set.
TEST_F(InicioPrograma, CriacaoSobreBancoAntigo) {
    const std::string empresa = NovaEmpresa("_a");
    ConfigurarEstacao(empresa);
    // The older program kept its tables in latin1; in utf8mb4 the wide notassai would not take the columns back.
    ExecutarNaEmpresa(empresa, "ALTER TABLE notassai CONVERT TO CHARACTER SET latin1");
    ExecutarNaEmpresa(empresa,
                      "ALTER TABLE notassai DROP COLUMN fichavale, DROP COLUMN planilha, DROP COLUMN nomecliente, "
                      "DROP COLUMN denegada, DROP COLUMN mdfeenviado, DROP COLUMN averbacao, DROP COLUMN tpamb");
    ExecutarNaEmpresa(
        empresa, "ALTER TABLE itensnota DROP COLUMN cteenviado, DROP COLUMN mdfeenviado, DROP COLUMN incluidomdfe");
    ExecutarNaEmpresa(empresa, "DROP TABLE notassaitemp");
    for (const char* c : ColunasEmpresa)
        empresas_.Conexao().Executar(std::string("ALTER TABLE empresa DROP COLUMN ") + c);
    ExecutarNaEmpresa(empresa,
                      "INSERT INTO notassai (NotaFiscal, Saida, RazaoSocial) VALUES ('101', 'X', 'Ação Cliente'), "
                      "('102', '', 'Fornecedor'), ('103', 'X', 'Outro Cliente'), ('104', NULL, 'Entrada')");
    QImage logo(64, 32, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    ASSERT_TRUE(logo.save(QString::fromStdString(estacao_.Instalacao() + "/LOGO.jpg"), "JPG"));

    auto programa = Iniciar();
    Tfrmnota& principal = programa->Principal();
    Tfrmmodule& modulo = programa->Modulo();
    TConexaoBanco& servidor = empresas_.Conexao();
    for (const auto& c : ColunasNotas) {
        SCOPED_TRACE(std::string(c.tabela) + "." + c.coluna);
        EXPECT_TRUE(TemColuna(servidor, empresa, c.tabela, c.coluna));
    }
    for (const char* c : ColunasEmpresa) {
        SCOPED_TRACE(c);
        EXPECT_TRUE(TemColuna(servidor, empresas_.Nome(), "empresa", c));
    }
    EXPECT_TRUE(TemColuna(servidor, empresa, "notassaitemp", "mva"));
    for (const std::string& nome : modulo.DataSetsAbertosPor(apCriacao)) {
        SCOPED_TRACE(nome);
        EXPECT_TRUE(modulo.DataSet(nome).Active());
    }

    principal.show();
    TDataSet& nota = modulo.DataSet("tblnota");
    EXPECT_TRUE(nota.Filtered());
    EXPECT_EQ(nota.RecordCount(), 2);
    EXPECT_EQ(nota.FieldByName("NotaFiscal").AsString(), "103");
    EXPECT_EQ(modulo.DataSet("tblempresa").FieldByName("Nome").AsString(), empresa);

    EXPECT_EQ(AnsiParaUtf8(LerArquivoBytes(estacao_.Programa() + "/Numnf.log")),
              "Entrou no Programa User u 01/10/2030 14:05:09\r\n");
    const TParametrosConexao teste = ParametrosServidorTeste();
    EXPECT_EQ(Texto(principal.lblUsuario), "Usuario => u");
    EXPECT_EQ(Texto(principal.lblStatus), "Conectado");
    EXPECT_EQ(Texto(principal.lblHost), "HOST " + teste.Host);
    EXPECT_EQ(Texto(principal.lblBanco), "BANCO DE DADOS " + empresa);
    EXPECT_EQ(Texto(principal.lblPorta), "PORTA " + std::to_string(teste.Porta));
    EXPECT_EQ(Texto(principal.lblSenha), "SENHA ********");
    EXPECT_EQ(principal.memousers->toPlainText().toStdString(), "Entrou no programa u");
    EXPECT_FALSE(principal.imgLogo->pixmap().isNull());
    EXPECT_EQ(Texto(principal.DTCERT), "10/10/2031");
    EXPECT_EQ(principal.combotiponota->currentText(), "SIMPLES");
    EXPECT_EQ(Texto(principal.ALIQICMS), "12");
    EXPECT_EQ(Texto(principal.ALIQPIS), "0,65");
    EXPECT_EQ(Texto(principal.ALIQCONFINS), "3");
    EXPECT_EQ(Texto(principal.edtEmpresa), empresa);
    EXPECT_EQ(principal.cbEmpresas->currentText().toStdString(), empresa);

    const std::string pasta = estacao_.Instalacao() + "/" + empresa;
    EXPECT_TRUE(fs::is_directory(pasta));
    EXPECT_FALSE(fs::exists(pasta + "/CTE"));  // the components make their own folders when they save
    EXPECT_EQ(Texto(principal.edtPastaEmpresa), pasta + "/");
    EXPECT_EQ(Texto(principal.edtCaminho), "");  // the certificate file setting keeps its own value
    cte::TArquivosConfCTe& arquivos = principal.ROZuCTe1().Configuracoes().Arquivos();
    EXPECT_EQ(arquivos.PathSalvar(), pasta + "/CTE/");
    EXPECT_EQ(arquivos.PathCTe, pasta + "/CTE");
    EXPECT_EQ(arquivos.PathEvento, pasta + "/CTE/EVENTOS");
    EXPECT_EQ(arquivos.PathInu, pasta + "/CTE/INU");
    EXPECT_EQ(arquivos.PathSchemas(), estacao_.Instalacao() + "/Schemas/");
    EXPECT_EQ(principal.ROZuCTeDACTeRL1().GetPathPDF(), pasta + "/CTE/");
    EXPECT_TRUE(fs::exists(Tfrmnota::ArquivoConfiguracao()));

    const std::string imagem = GravarImagem(&principal, "inicio-criacao");
    EXPECT_TRUE(fs::exists(imagem));
}

// The certificate's stored expiry date against today: the warning from nine days before on, the message of a
// date that is none, and the question when none is stored. The creation goes on in every case.
TEST_F(InicioPrograma, DataDoCertificado) {
    ConfigurarEstacao(NovaEmpresa("_a"));
    struct Caso {
        const char* nome;
        TDateTime hoje;
        const char* guardada;
        std::vector<std::string> mensagens;  // after the question, when one is asked
        std::optional<std::string> resposta;
        const char* final;
    };
    const std::string aviso = "SEU CERTIFICADO EXPIRA EM 10/10/2030";
    // A stored text that is no date is asked for again, as a missing one, prefilled with it.
    const Caso casos[] = {
        {"nine days left", EncodeDate(2030, 10, 1), "10/10/2030", {aviso}, {}, "10/10/2030"},
        {"ten days left", EncodeDate(2030, 9, 30), "10/10/2030", {}, {}, "10/10/2030"},
        {"expired", EncodeDate(2030, 11, 2), "10/10/2030", {aviso}, {}, "10/10/2030"},
        {"no such day", EncodeDate(2030, 10, 1), "31/02/2030", {aviso}, "10/10/2030", "10/10/2030"},
        {"asked", EncodeDate(2030, 10, 1), "", {}, "12/12/2031", "12/12/2031"},
        {"asked and cancelled", EncodeDate(2030, 10, 1), "", {}, std::nullopt, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        DefinirRelogio([hoje = c.hoje] { return hoje + EncodeTime(9, 0, 0); });  // the fixture's clock restores it
        GravarNota(chave::DATACERTIFICADO, c.guardada);
        if (!DataDigitadaValida(c.guardada)) {
            prompter_.EsperarMensagem(Tfrmnota::AvisoDataCertificado);
            prompter_.EsperarPergunta("DATA VENCIMENTO CERTIFICADO", "VENCIMENTO 00/00/0000", c.guardada, c.resposta);
        }
        for (const std::string& m : c.mensagens) prompter_.EsperarMensagem(m);
        auto programa = Iniciar();
        EXPECT_EQ(LerNota(chave::DATACERTIFICADO), c.final);
        EXPECT_EQ(Texto(programa->Principal().DTCERT), c.final);
        EXPECT_EQ(Texto(programa->Principal().ALIQICMS), "12");  // the later steps ran
    }
}

// The regime a company without one is given, and what follows when the answer or the row will not do.
TEST_F(InicioPrograma, RegimeDaEmpresa) {
    const std::string empresa = NovaEmpresa("_a");
    ConfigurarEstacao(empresa);
    struct Caso {
        const char* nome;
        const char* permitir;
        std::optional<std::string> resposta;
        std::vector<std::string> antes, depois;  // messages before and after the question
        const char* guardado;
        const char* combo;
        const char* icms;
    };
    const std::string invalido = "USE SN ou DC";
    const Caso casos[] = {
        {"neither SN nor DC", "SIM", "XX", {}, {invalido}, "", "SIMPLES", "0"},
        {"cancelled", "SIM", std::nullopt, {}, {invalido}, "", "SIMPLES", "0"},
        {"SN", "SIM", "SN", {}, {}, "SN", "SIMPLES", "12"},
        {"DC", "SIM", "DC", {}, {}, "DC", "PRESUMIDO", "12"},
        {"row cannot be stored",
         "",
         "SN",
         {"erro gravando as configuracoes do certificado"},
         {"erro carregando com figuracoes nota.ini"},
         "",
         "SIMPLES",
         "0"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        DefinirEmpresa(empresa, "TipoCadastro", "");
        DefinirEmpresa(empresa, "Permitir", c.permitir);
        for (const std::string& m : c.antes) prompter_.EsperarMensagem(m);
        prompter_.EsperarPergunta("Escolha regime", Tfrmnota::RotuloRegime, "", c.resposta);
        for (const std::string& m : c.depois) prompter_.EsperarMensagem(m);
        auto programa = Iniciar();
        Tfrmnota& principal = programa->Principal();
        EXPECT_EQ(ColunaEmpresa(empresa, "TipoCadastro"), c.guardado);
        EXPECT_EQ(principal.combotiponota->currentText().toStdString(), c.combo);
        EXPECT_EQ(Texto(principal.ALIQICMS), c.icms);
        principal.show();  // the window opens in every case
        EXPECT_TRUE(programa->Modulo().DataSet("tblnota").Active());
    }
}

// A company name that would make a folder outside its place is refused before any folder is made; the rest of
// the creation goes on.
TEST_F(InicioPrograma, NomeDeEmpresaQueSaiDaPasta) {
    for (const char* nome : {"../x", "a/b"}) {
        SCOPED_TRACE(nome);
        TConexaoBanco& servidor = empresas_.Conexao();
        servidor.Executar("DROP DATABASE IF EXISTS " + Identificador(nome));
        CriarBancoDoEsquema(servidor, TBancoEsquema::Empresa, nome);
        servidor.Executar(
            "INSERT INTO `empresa` (`CNPJ`, `Nome`, `Permitir`, `Contabilidade`, `TipoCadastro`, `numeroserie`) "
            "VALUES ('12345678000195', ?, 'SIM', 'X', 'DC', '1004')",
            {QString(nome)});
        ConfigurarEstacao(nome);
        std::string motivo;
        try {
            ValidarNomeEmpresa(nome);
        } catch (const ENomeEmpresaInvalido& e) {
            motivo = e.what();
        }
        prompter_.EsperarErro(motivo);
        auto programa = Iniciar();
        Tfrmnota& principal = programa->Principal();
        EXPECT_EQ(Texto(principal.edtPastaEmpresa), "");
        EXPECT_EQ(principal.combotiponota->currentText(), "PRESUMIDO");
        std::vector<std::string> base;
        for (const auto& e : fs::directory_iterator(estacao_.Base())) base.push_back(e.path().filename().string());
        std::sort(base.begin(), base.end());
        EXPECT_EQ(base, (std::vector<std::string>{"programa", "talvi"}));
        EXPECT_FALSE(fs::exists(estacao_.Instalacao() + "/a"));
        programa.reset();
        servidor.Executar("DROP DATABASE " + Identificador(nome));
    }
}

// Failures that end the creation show their own text; the window still opens and the other windows are made.
TEST_F(InicioPrograma, FalhasQueEncerramACriacao) {
    const std::string empresa = NovaEmpresa("_a");
    const std::string semBanco = "sem_banco";
    empresas_.Conexao().Executar(
        "INSERT INTO `empresa` (`CNPJ`, `Nome`, `Permitir`, `Contabilidade`) VALUES ('1', ?, 'SIM', 'X')",
        {QString::fromStdString(semBanco)});
    const std::string semEmpresa = "Empresa Inexistente Ação";
    TParametrosConexao desligado = ParametrosServidorTeste();
    desligado.Porta = 1;  // nothing listens there
    TConexaoBanco tentativa(desligado);
    std::string recusada;
    try {
        tentativa.Conectar();
    } catch (const std::exception& e) {
        recusada = e.what();
    }
    ASSERT_NE(recusada.find("Não foi possível conectar ao servidor de banco de dados 127.0.0.1:1"), std::string::npos)
        << recusada;

    struct Caso {
        const char* nome;
        const char* chave;
        std::string valor;
        std::string erro;
        bool empresas, empresa;  // the connections open afterwards
    };
    const Caso casos[] = {
        {"server unreachable", chave::zport, "1", recusada, false, false},
        {"port not a number", chave::zport, "33o6", "'33o6' não é um número inteiro válido", false, false},
        {"company database missing", chave::zdatabase, semBanco, FalhaConexao(semBanco), true, false},
        {"no such company", chave::zdatabase, semEmpresa,
         "Nenhuma empresa cadastrada com o banco de dados \"" + semEmpresa +
             "\" (zdatabase de configcte.ini). Escolha a empresa na lista e clique em Alterar.",
         true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ConfigurarEstacao(empresa);
        GravarConfig(c.chave, c.valor);
        prompter_.EsperarErro(c.erro);
        auto programa = Iniciar();
        Tfrmnota& principal = programa->Principal();
        EXPECT_EQ(programa->Modulo().zconection_talviemp.Conectado(), c.empresas);
        EXPECT_EQ(programa->Modulo().zconection_talvi.Conectado(), c.empresa);
        EXPECT_EQ(Texto(principal.lblStatus), "Desconectado");
        EXPECT_EQ(Texto(principal.edtPastaEmpresa), "");
        EXPECT_NE(principal.Janela("TfrmStatus"), nullptr);
        EXPECT_FALSE(principal.TerminoPedido());
        principal.show();
        EXPECT_FALSE(programa->Modulo().DataSet("tblnota").Active());
    }
    EXPECT_FALSE(fs::exists(estacao_.Instalacao() + "/" + semEmpresa));
}

// The company the workstation names was deleted from the companies table while its database stays: the start says
// so, and then every button of the records says it again in a sentence, never in a database statement, and stores
// nothing.
TEST_F(InicioPrograma, PartidaSemEmpresaDizEmCadaBotao) {
    const std::string empresa = NovaEmpresa("_a");
    ConfigurarEstacao(empresa);
    empresas_.Conexao().Executar("DELETE FROM `empresa` WHERE `Nome` = ?", {QString::fromStdString(empresa)});
    prompter_.EsperarErro("Nenhuma empresa cadastrada com o banco de dados \"" + empresa +
                          "\" (zdatabase de configcte.ini). Escolha a empresa na lista e clique em Alterar.");
    auto programa = Iniciar();
    Tfrmnota& principal = programa->Principal();
    principal.show();
    const std::pair<QPushButton*, const char*> botoes[] = {
        {principal.BitBtn4, "Incluir CTE"},
        {principal.BitBtn12, "GRAVAR CTE"},
        {principal.BitBtn8, "GERAR CTE"},
        {principal.BitBtn7, "Carregar Xmls"},
    };
    for (const auto& [botao, titulo] : botoes) {
        SCOPED_TRACE(titulo);
        prompter_.EsperarErro(std::string(titulo) + ": Nenhuma empresa cadastrada com o banco de dados \"" + empresa +
                              "\": nada foi gravado. Escolha uma empresa cadastrada na lista da aba PRINCIPAL e clique "
                              "em Alterar.");
        ClicarComMouse(botao);
    }
    TBancoTemporario& banco = *bancos_.back();
    EXPECT_EQ(banco.Conexao().Consultar("SELECT COUNT(*) FROM `notassai`")[0][0].toInt(), 0);
}

// Another station holding a CT-e row of the company in a transaction it leaves open (a save under way, or a link gone
// silent), and a third station reading the CT-e table.
class PartidaComRegistroPreso : public InicioPrograma {
protected:
    using Relogio = std::chrono::steady_clock;

    PartidaComRegistroPreso() : empresa_(NovaEmpresa("_a")) {
        ConfigurarEstacao(empresa_);
        ExecutarNaEmpresa(empresa_,
                          "INSERT INTO notassai (NotaFiscal, Saida, OP4, Serie) VALUES ('1', 'X', '57', '1')");
        Iniciar().reset();  // the first start brings the database up to date
    }
    TParametrosConexao Empresa() {
        TParametrosConexao p = ParametrosServidorTeste();
        p.Banco = empresa_;
        p.LeituraConfirmada = true;
        return p;
    }
    void PrenderRegistro() {
        outra_ = std::make_unique<TConexaoBanco>(Empresa());
        outra_->Conectar();
        outra_->StartTransaction();
        outra_->Consultar("SELECT `INDEX` FROM notassai WHERE NotaFiscal = '1' FOR UPDATE");
    }
    static double Segundos(Relogio::time_point Desde) {
        return std::chrono::duration<double>(Relogio::now() - Desde).count();
    }
    std::string Coluna(const std::string& Tabela, const std::string& Nome) {
        return empresas_.Conexao()
            .Consultar(
                "SELECT COLUMN_TYPE FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = ? AND TABLE_NAME = ? AND "
                "COLUMN_NAME = ?",
                {QString::fromStdString(empresa_), QString::fromStdString(Tabela), QString::fromStdString(Nome)})[0][0]
            .toString()
            .toStdString();
    }

    std::string empresa_;
    std::unique_ptr<TConexaoBanco> outra_;
};

// On a database with nothing to change, the start sends no ALTER to the company's database nor to the companies'
// (as the server's log shows), and the third station's reads, all through the start, wait for nothing.
TEST_F(PartidaComRegistroPreso, NadaAMudarNenhumAlterNenhumaEspera) {
    PrenderRegistro();
    TRegistroGeral registro(empresas_.Conexao());
    registro.Limpar();
    std::atomic<bool> terminou = false;
    double maiorLeitura = 0;
    int leituras = 0;
    std::thread terceira([&] {
        TConexaoBanco c(Empresa());
        c.Conectar();
        while (!terminou) {
            const auto inicio = Relogio::now();
            c.Consultar("SELECT COUNT(*) FROM notassai");
            maiorLeitura = std::max(maiorLeitura, Segundos(inicio));
            ++leituras;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    const auto inicio = Relogio::now();
    auto programa = Iniciar();
    const double partida = Segundos(inicio);
    terminou = true;
    terceira.join();

    std::vector<std::string> enviadas;
    for (TConexaoBanco* c : {&programa->Modulo().zconection_talvi, &programa->Modulo().zconection_talviemp})
        for (const std::string& i : registro.Instrucoes(c->Consultar("SELECT CONNECTION_ID()")[0][0]))
            enviadas.push_back(i);
    EXPECT_GT(enviadas.size(), 20u);
    for (const std::string& i : enviadas)
        EXPECT_FALSE(QString::fromStdString(i).trimmed().startsWith("ALTER", Qt::CaseInsensitive)) << i;
    EXPECT_GT(leituras, 0);
    EXPECT_LT(maiorLeitura, 1.0);
    // A wait for the row held would last the server's lock wait (50 s) or the link's (60 s).
    EXPECT_LT(partida, 20) << "the start waited for the row held";
    EXPECT_TRUE(programa->Modulo().DataSet("tblnota").Active());
    outra_->Rollback();
}

// On a database whose CT-e table has a column narrower than the program needs (as an older version left it), the
// start waits for the table no longer than its bound, ends, and tells what it left; the third station's read, issued
// while the start waits, waits no longer than that bound. The next start, the table free, widens the column and tells
// nothing.
TEST_F(PartidaComRegistroPreso, ColunaAMudarEsperaSoOPrazo) {
    ExecutarNaEmpresa(empresa_, "ALTER TABLE notassai MODIFY `Cod Tribut` varchar(1) NULL DEFAULT NULL");
    PrenderRegistro();
    prompter_.EsperarMensagem(
        "O programa não pôde ajustar agora a tabela notassai (a coluna Cod Tribut (varchar(3))), "
        "porque outra estação está usando essa tabela. O programa tenta de novo na próxima vez "
        "que for aberto.");
    std::atomic<bool> terminou = false;
    double leitura = -1;
    std::thread terceira([&] {
        TConexaoBanco c(Empresa());
        c.Conectar();
        EsperarSessaoBloqueada(c, empresa_, [&] { return terminou.load(); });
        const auto inicio = Relogio::now();
        c.Consultar("SELECT COUNT(*) FROM notassai");
        leitura = Segundos(inicio);
    });
    const auto inicio = Relogio::now();
    auto programa = Iniciar();
    const double partida = Segundos(inicio);
    terminou = true;
    terceira.join();

    EXPECT_GE(leitura, 0) << "the third station read while the start waited";
    EXPECT_LT(leitura, EsperaAlteracaoSegundos + 2);
    EXPECT_LT(partida, EsperaAlteracaoSegundos + 15);
    EXPECT_EQ(Coluna("notassai", "Cod Tribut"), "varchar(1)");
    EXPECT_TRUE(programa->Modulo().DataSet("tblnota").Active());
    programa.reset();

    outra_->Rollback();
    Iniciar().reset();
    EXPECT_EQ(Coluna("notassai", "Cod Tribut"), "varchar(3)");
}

}  // namespace
