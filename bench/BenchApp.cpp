// The program's windows at a carrier's scale, each case at two sizes so that growth shows: the start to the main
// window shown with 1,000 and 20,000 stored CT-e records, "Carregar CTE em lote" of 20 and 200 processed CT-e
// files (per file, and against a floor of the same files read and inserted through the connection alone), and the
// editor's "Gravar" with 1 and 20 invoice lines; the client search's query rebound over 20,000 clients (against a
// floor of the same statement read through a bare QSqlQuery) and the phone list of 2,000 clients made into a PDF
// (per page); the payables and receivables general list of 1,000 and 8,000 instalments as a PDF, against the
// same pages painted straight with QPainter; then the back-office listings (BenchListagens.h) and the reading of the
// manifestation window's NF-e summaries (BenchResumos.h). First, without the server, the registry page reader, the
// month-end copy, the SINTEGRA window's NF-e file read and the CT-e windows' file read at two sizes
// (BenchTrabalhoJanelas.h). Every write of an unsent CT-e record looks for an authorization kept on this station's
// disk: "Gravar" and the lookups of one write are timed with 100 and with 50,000 other files in the CT-e folder,
// against the floor of one name looked up in that folder. Last, on the server started again, the one-key and one-number
// lookups of the CT-e table at 1,000 and 100,000 stored CT-e records (BenchChaves.h), and the clerk's every-day roads
// after years of CT-e, at 1,000 and 100,000, each size a program of its own (BenchAnosDeCte.h).
// A throwaway MariaDB server is started for the run (as the tests start theirs) and the workstation and company
// databases are made as the window tests make them. The cases run in interleaved rounds, so that load on the
// machine hurts each alike; each line gives the median and its ratio to the smaller size of the same case.
//
// Usage: talvi-bench-app [rounds]   (offscreen; the test server's folder under the build folder must be free)
//        talvi-bench-app --anos-de-cte [rounds]   (that case alone)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QDate>
#include <QLineEdit>
#include <QSqlQuery>
#include <QSqlRecord>

#include "EditorCteFixture.h"
#include "ImportacaoCTeFixture.h"
#include "app/base/AutorizacaoGuardadaCTe.h"
#include "app/base/PastasEmpresa.h"
#include "app/cte/importacao/ImportacaoCTe.h"
#include "app/cte/nota.h"
#include "app/dados/module.h"
#include "app/registries/RelatorioClientes.h"
#include "app/registries/registro.h"
#include "bench/AmbienteQt.h"
#include "bench/BenchAnosDeCte.h"
#include "bench/BenchChaves.h"
#include "bench/BenchLancamentos.h"
#include "bench/BenchListagens.h"
#include "bench/BenchResumos.h"
#include "bench/BenchTrabalhoJanelas.h"
#include "bench/Medida.h"
#include "bench/ServidorTeste.h"
#include "fiscal/cte/ROZuCTe.h"
#include "platform/report/FiltroPDF.h"
#include "platform/report/Relatorio.h"
#include "platform/report/TabelaMemoria.h"
#include "platform/rtl/Arquivos.h"

namespace {

std::string CargaMedia() {
    std::ifstream arquivo("/proc/loadavg");
    std::string um, cinco, quinze;
    arquivo >> um >> cinco >> quinze;
    return um + " " + cinco + " " + quinze;
}

// The main window's fixture, its company holding Registros CT-e records; the last one carries Linhas invoice
// lines.
class Cenario : public EditorCte {
public:
    Cenario(int Registros, int Linhas) {
        Executar("SET SESSION max_recursive_iterations = 1000000");
        Executar(
            "INSERT INTO notassai (NotaFiscal, Saida, DataEmissao, RazaoSocial, `Cnpj/Cpf`, InscEstadual, Recebedor, "
            "Codcidade, Municipio, Uf, Codest, ALIQICMS, CondicaoPag) WITH RECURSIVE s AS (SELECT 1 AS n UNION ALL "
            "SELECT n + 1 FROM s WHERE n < " +
            std::to_string(Registros) +
            ") SELECT n, 'X', '2030-09-30', CONCAT('Cliente ', n), '11222333000181', '0623079040081', "
            "'cliente@acao.test', '3106200', 'Belo Horizonte', 'MG', '31', '12', 'A VISTA' FROM s");
        Executar(
            "INSERT INTO itensnota (NumNota, Cor, Qte, QteComprada, QteVendida, ValorUnit, ValorTotal, mdfeenviado, "
            "incluidomdfe) WITH RECURSIVE s AS (SELECT 1 AS n UNION ALL SELECT n + 1 FROM s WHERE n < " +
            std::to_string(Linhas) + ") SELECT '" + std::to_string(Registros) +
            "', CONCAT('31300912345678000195570010000', LPAD(n, 15, '0')), 1, '1,5', '1', 0.004, 100, '1', '1' "
            "FROM s");
    }
    void TestBody() override {}

    double Iniciar() {
        return Duracao([&] {
            Abrir();
            QCoreApplication::processEvents();
        });
    }
    double Gravar() {
        Abrir();
        QCoreApplication::processEvents();
        return Duracao([&] { J().GravarCTe(); });
    }
};

// The program started on a company holding Clientes clients ("CLIENTE n").
class Cadastro : public Cenario {
public:
    explicit Cadastro(int Clientes) : Cenario(1, 1) {
        Executar(
            "INSERT INTO clientes (CNPJ, Codigo1, Nome, Telefone, Endereco, NUM, Cidade, Estado) WITH RECURSIVE "
            "s AS (SELECT 1 AS n UNION ALL SELECT n + 1 FROM s WHERE n < " +
            std::to_string(Clientes) +
            ") SELECT LPAD(n, 14, '0'), n, CONCAT('CLIENTE ', n), '3133334444', 'RUA DAS FLORES', n, "
            "'BELO HORIZONTE', 'MG' FROM s");
        Abrir();
    }

    // The name typed into the client search: qclientes rebound and read to its last row.
    double Busca() {
        Tfrmregistro janela(J().Modulo(), nullptr);
        auto* nome = janela.findChild<QLineEdit*>("edtNome");
        return Duracao([&] {
            nome->setText("CLIENTE");
            J().Modulo().Query("qclientes").Last();
        });
    }

    // The floor: the same statement and value through a bare QSqlQuery, every column of every row read.
    double Piso() {
        return Duracao([&] {
            QSqlQuery q(J().Modulo().zconection_talvi.Banco());
            q.prepare("SELECT * FROM CLIENTES WHERE NOME LIKE ?");
            q.addBindValue(QStringLiteral("%CLIENTE%"));
            q.exec();
            const int colunas = q.record().count();
            while (q.next())
                for (int c = 0; c < colunas; ++c) q.value(c);
        });
    }

    // The phone list of every client to a PDF, per page.
    double Lista() {
        TQuery& lista = J().Modulo().Query("query1");
        if (!lista.Active()) lista.Open();
        int paginas = 1;
        const double micros = Duracao([&] {
            TRelatorio relatorio;
            TTabelaMemoria linhas;
            MontarRelatorioClientes(relatorio, linhas, lista);
            const TDocumentoPreparado documento = relatorio.Preparar();
            paginas = static_cast<int>(documento.Paginas.size());
            TFiltroPDF().Gerar(documento);
        });
        return micros / std::max(1, paginas);
    }
};

// A carrier's CT-e folder after months of issues: Arquivos processed files of other CT-e, made once for the run
// (the company folders of the cases below point at it).
std::string PastaComArquivos(int Arquivos) {
    static std::map<int, std::string> feitas;
    std::string& pasta = feitas[Arquivos];
    if (!pasta.empty()) return pasta;
    pasta = std::string(TALVI_BINARY_DIR) + "/bench-pasta-cte-" + std::to_string(Arquivos);
    std::filesystem::remove_all(pasta);
    std::filesystem::create_directories(pasta);
    for (int i = 1; i <= Arquivos; ++i) {
        char nome[64];
        std::snprintf(nome, sizeof nome, "/3129081234567800019557002%09d1%09d-cte.xml", i, i);
        std::ofstream(pasta + nome) << "<cteProc/>";
    }
    return pasta;
}

// The stored unsent CT-e record of Cenario (series 1) in a company whose CT-e folder holds Arquivos other files. The
// first save after the program's update is not timed: what follows it is every save after.
class PastaCheia : public Cenario {
public:
    explicit PastaCheia(int Arquivos) : Cenario(1000, 1) {
        Executar("UPDATE notassai SET Serie = '1'");
        Abrir();
        QCoreApplication::processEvents();
        pasta_ = PastasEmpresa(empresa_).CTe;
        std::filesystem::remove_all(pasta_);
        std::filesystem::create_directories(std::filesystem::path(pasta_).parent_path());
        std::filesystem::create_directory_symlink(PastaComArquivos(Arquivos), pasta_);
        J().GravarCTe();
    }

    double Gravar() {
        return Duracao([&] { J().GravarCTe(); });
    }

    // The lookups of one write of the record (the authorization kept for it), per write.
    double Buscas() {
        const TRegistroChaveCTe registro{Nota().FieldByName("NotaFiscal").Value(), Nota().FieldByName("Serie").Value(),
                                         Nota().FieldByName("DataEmissao").Value()};
        constexpr int vezes = 10;
        return Duracao([&] {
                   for (int i = 0; i < vezes; ++i)
                       if (AutorizacaoGuardadaDoRegistro(J().Modulo(), registro, taHomologacao))
                           throw std::runtime_error("nenhuma autorização deveria estar guardada");
               }) /
               vezes;
    }

    // The floor: one name looked up in the folder (the record's processed file, missing).
    double Piso() {
        constexpr int vezes = 1000;
        const std::string nome = pasta_ + "/31300912345678000195570010000010001000010000-cte.xml";
        return Duracao([&] {
                   for (int i = 0; i < vezes; ++i)
                       if (ArquivoExiste(nome)) throw std::runtime_error("arquivo inesperado");
               }) /
               vezes;
    }

private:
    std::string pasta_;
};

// The INSERT of every column of a table and the rows it holds, in key order.
std::pair<std::string, std::vector<std::vector<QVariant>>> Tabela(TConexaoBanco& Conexao, const std::string& Nome) {
    const TResultadoConsulta r = Conexao.Ler("SELECT * FROM " + Nome);
    std::string colunas, marcas;
    for (const std::string& c : r.Colunas) {
        colunas += (colunas.empty() ? "`" : ", `") + c + "`";
        marcas += marcas.empty() ? "?" : ", ?";
    }
    return {"INSERT INTO " + Nome + " (" + colunas + ") VALUES (" + marcas + ")", r.Linhas};
}

// The IMPORTAR CTE tab with Arquivos processed CT-e files in the company's CT-e folder. Times are per file.
class Importacao : public ImportacaoCTeTeste {
public:
    explicit Importacao(int Arquivos) : arquivos_(Arquivos) {
        for (int i = 1; i <= Arquivos; ++i) {
            char nome[32];
            std::snprintf(nome, sizeof nome, "%04d-cte.xml", i);
            GravarCTe(nome, i);
        }
        MostrarAba();
    }
    void TestBody() override {}

    // "Carregar CTE em lote".
    double Lote() {
        return Duracao([&] { J().BitBtn64Click(); }) / arquivos_;
    }

    // The floor: each file read by the CT-e component and the rows the batch writes for it (captured from a batch
    // run first, then removed) inserted through the connection, every column, with no dataset or window between.
    double Piso() {
        J().BitBtn64Click();
        TConexaoBanco& conexao = J().Modulo().zconection_talvi;
        const auto registros = Tabela(conexao, "notassai");
        const auto linhas = Tabela(conexao, "itensnota");
        conexao.Executar("DELETE FROM notassai");
        conexao.Executar("DELETE FROM itensnota");
        return Duracao([&] {
                   for (int i = 1; i <= arquivos_; ++i) {
                       char nome[32];
                       std::snprintf(nome, sizeof nome, "%04d-cte.xml", i);
                       cte::TConhecimentos& lista = J().ROZuCTe1().Conhecimentos();
                       lista.Clear();
                       lista.LoadFromFile(PastaCTe() + nome);
                       const size_t r = static_cast<size_t>(i - 1);
                       EmTransacao(conexao, [&] {
                           if (r < registros.second.size()) conexao.Executar(registros.first, registros.second[r]);
                           if (r < linhas.second.size()) conexao.Executar(linhas.first, linhas.second[r]);
                       });
                   }
               }) /
               arquivos_;
    }

private:
    int arquivos_;
};

struct TCaso {
    std::string Nome;
    std::function<double()> Rodada;
    std::string Referencia;  // the smaller size of the same case
};

double Mediana(std::vector<double> Tempos) {
    std::sort(Tempos.begin(), Tempos.end());
    return Tempos[Tempos.size() / 2];
}

}  // namespace

// The roads after years of CT-e, on the server started for them.
int AnosDeCte(int Rodadas) {
    ServidorTeste("start");
    const bool medidos = MedirAnosDeCte(Rodadas);
    ServidorTeste("stop");
    return medidos ? 0 : 1;
}

int main(int argc, char** argv) {
    const std::string opcao = argc > 1 ? argv[1] : "";
    if (opcao == "--anos-de-cte-estacao" && argc > 2) return EstacaoAnosDeCte(std::atoi(argv[2]));
    if (opcao == "--anos-de-cte") return AnosDeCte(argc > 2 ? std::max(1, std::atoi(argv[2])) : RodadasAnosDeCte);
    const std::string rascunho = std::string(TALVI_BINARY_DIR) + "/bench-janelas";
    std::filesystem::remove_all(rascunho);
    std::filesystem::create_directories(rascunho);
    MedirTrabalhoJanelas(std::string(TALVI_SOURCE_DIR) + "/tests/data/registries/SP.txt",
                         std::string(TALVI_SOURCE_DIR) + "/tests/data/cte/cteProc_rodoviario.xml", rascunho);
    std::filesystem::remove_all(rascunho);
    PrepararAmbienteQt();
    const int rodadas = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::printf("carga média no início: %s\n", CargaMedia().c_str());
    std::fflush(stdout);
    ServidorTeste("start");
    const std::vector<TCaso> casos = {
        {"início, 1.000 CT-e", [] { return Cenario(1000, 1).Iniciar(); }, ""},
        {"início, 20.000 CT-e", [] { return Cenario(20000, 1).Iniciar(); }, "início, 1.000 CT-e"},
        {"lote, 20 arquivos (por arquivo)", [] { return Importacao(20).Lote(); }, ""},
        {"lote, 200 arquivos (por arquivo)", [] { return Importacao(200).Lote(); }, "lote, 20 arquivos (por arquivo)"},
        {"piso: ler + INSERTs, 200 arquivos", [] { return Importacao(200).Piso(); }, ""},
        {"Gravar, 1 linha", [] { return Cenario(1000, 1).Gravar(); }, ""},
        {"Gravar, 20 linhas", [] { return Cenario(1000, 20).Gravar(); }, "Gravar, 1 linha"},
        {"piso: QSqlQuery, 20.000 clientes", [] { return Cadastro(20000).Piso(); }, ""},
        {"busca de clientes, 20.000", [] { return Cadastro(20000).Busca(); }, "piso: QSqlQuery, 20.000 clientes"},
        {"agenda em PDF, 2.000 clientes (por página)", [] { return Cadastro(2000).Lista(); }, ""},
        {"piso: um nome na pasta do CT-e, 50.000 arquivos", [] { return PastaCheia(50000).Piso(); }, ""},
        {"buscas de uma escrita, 100 arquivos na pasta", [] { return PastaCheia(100).Buscas(); },
         "piso: um nome na pasta do CT-e, 50.000 arquivos"},
        {"buscas de uma escrita, 50.000 arquivos na pasta", [] { return PastaCheia(50000).Buscas(); },
         "piso: um nome na pasta do CT-e, 50.000 arquivos"},
        {"Gravar, 100 arquivos na pasta do CT-e", [] { return PastaCheia(100).Gravar(); }, ""},
        {"Gravar, 50.000 arquivos na pasta do CT-e", [] { return PastaCheia(50000).Gravar(); },
         "Gravar, 100 arquivos na pasta do CT-e"},
    };
    std::map<std::string, std::vector<double>> tempos;
    for (int r = 0; r < rodadas; ++r)
        for (const TCaso& c : casos) {
            try {
                tempos[c.Nome].push_back(c.Rodada());
            } catch (const std::exception& e) {
                std::fprintf(stderr, "%s: %s\n", c.Nome.c_str(), e.what());
                ServidorTeste("stop");
                return 1;
            }
        }
    ServidorTeste("stop");
    std::vector<TLinhaTabela> linhas;
    for (const TCaso& c : casos)
        linhas.push_back(
            {c.Nome, Mediana(tempos[c.Nome]), c.Referencia, c.Referencia.empty() ? 0 : Mediana(tempos[c.Referencia])});
    // The batch against its floor as well.
    linhas.push_back({"lote, 200 arquivos (por arquivo)", Mediana(tempos["lote, 200 arquivos (por arquivo)"]),
                      "piso: ler + INSERTs, 200 arquivos", Mediana(tempos["piso: ler + INSERTs, 200 arquivos"])});
    // The lookups with 50,000 files against the same with 100.
    linhas.push_back({"buscas de uma escrita, 50.000 arquivos na pasta",
                      Mediana(tempos["buscas de uma escrita, 50.000 arquivos na pasta"]),
                      "buscas de uma escrita, 100 arquivos na pasta",
                      Mediana(tempos["buscas de uma escrita, 100 arquivos na pasta"])});
    ImprimirTabela("Janelas do programa (" + std::to_string(rodadas) + " rodadas intercaladas)", linhas);
    ImprimirTabela("Lista de lançamentos (" + std::to_string(rodadas) + " rodadas intercaladas)",
                   MedirListaLancamentos(rodadas));
    MedirListagens(rodadas);
    MedirResumos(rodadas);
    ServidorTeste("start");
    try {
        MedirChaves(rodadas);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "buscas de uma chave e de um número: %s\n", e.what());
        ServidorTeste("stop");
        return 1;
    }
    ServidorTeste("stop");
    std::fflush(stdout);
    const int anos = AnosDeCte(RodadasAnosDeCte);
    // The window tests' Qt application is torn down by GoogleTest's exit handlers, after Qt SQL's: leave before.
    std::fflush(stdout);
    std::_Exit(anos);
}
