// The program's windows at a carrier's scale, each case at two sizes so that growth shows: the start to the main
// window shown with 1,000 and 20,000 stored CT-e records, and the editor's "Gravar" with 1 and 20 invoice lines.
// A throwaway MariaDB server is started for the run (as the tests start theirs) and the workstation and company
// databases are made as the window tests make them. The cases run in interleaved rounds, so that load on the
// machine hurts each alike; each line gives the median and its ratio to the smaller size of the same case.
//
// Usage: talvi-bench-app [rounds]   (offscreen; the test server's folder under the build folder must be free)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <QCoreApplication>

#include "EditorCteFixture.h"
#include "app/cte/nota.h"
#include "bench/Medida.h"

namespace {

const std::string PastaServidor = std::string(TALVI_BINARY_DIR) + "/mariadb-teste";

void Servidor(const std::string& Acao) {
    std::string comando = std::string(TALVI_SOURCE_DIR) + "/scripts/mariadb-server " + Acao + " " + PastaServidor;
    if (Acao == "start") comando += " --throwaway --client-file " + PastaServidor + "/cliente.cnf";
    if (std::system((comando + " >/dev/null").c_str()) != 0) {
        std::fprintf(stderr, "falhou: %s\n", comando.c_str());
        std::exit(1);
    }
}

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

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const int rodadas = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::printf("carga média no início: %s\n", CargaMedia().c_str());
    std::fflush(stdout);
    Servidor("start");
    const std::vector<TCaso> casos = {
        {"início, 1.000 CT-e", [] { return Cenario(1000, 1).Iniciar(); }, ""},
        {"início, 20.000 CT-e", [] { return Cenario(20000, 1).Iniciar(); }, "início, 1.000 CT-e"},
        {"Gravar, 1 linha", [] { return Cenario(1000, 1).Gravar(); }, ""},
        {"Gravar, 20 linhas", [] { return Cenario(1000, 20).Gravar(); }, "Gravar, 1 linha"},
    };
    std::map<std::string, std::vector<double>> tempos;
    for (int r = 0; r < rodadas; ++r)
        for (const TCaso& c : casos) {
            try {
                tempos[c.Nome].push_back(c.Rodada());
            } catch (const std::exception& e) {
                std::fprintf(stderr, "%s: %s\n", c.Nome.c_str(), e.what());
                Servidor("stop");
                return 1;
            }
        }
    Servidor("stop");
    std::vector<TLinhaTabela> linhas;
    for (const TCaso& c : casos)
        linhas.push_back(
            {c.Nome, Mediana(tempos[c.Nome]), c.Referencia, c.Referencia.empty() ? 0 : Mediana(tempos[c.Referencia])});
    ImprimirTabela("Janelas do programa (" + std::to_string(rodadas) + " rodadas intercaladas)", linhas);
    // The window tests' Qt application is torn down by GoogleTest's exit handlers, after Qt SQL's: leave before.
    std::fflush(stdout);
    std::_Exit(0);
}
