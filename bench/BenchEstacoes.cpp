// Stations of one office on one server while the company's record is saved: two CT-e stations and a finance
// station store in loops, a fourth keeps a long transaction of the company's database open (a question left open in
// the middle of an import, a link gone silent), and a fifth saves the company's phone number in "EMPRESA
// MATRIZ/FILIAL" every second. Each station is a data module of its own on a thread of its own, connected to the
// company as the program connects (every transaction of the company's connection begins as the program's do).
// Prints the longest wait of one save of each station, its rounds, and the company saves refused.
//
// Usage: talvi-bench-estacoes [seconds] [seconds the long transaction stays open]
//   (the test server's folder under the build folder must be free)
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>

#include "BancoTeste.h"
#include "app/dados/CriacaoBanco.h"
#include "app/dados/EmpresaConectada.h"
#include "app/dados/module.h"
#include "app/registries/EMPRESAS_banco.h"
#include "bench/ServidorTeste.h"
#include "platform/db/EscritorDDL.h"

namespace {

constexpr const char* BancoEmpresas = "bench_estacoes_empresas";
constexpr const char* BancoEmpresa = "bench_estacoes";

using Relogio = std::chrono::steady_clock;

void CriarBancos() {
    TConexaoBanco admin(ParametrosServidorTeste());
    admin.Conectar();
    for (const char* banco : {BancoEmpresas, BancoEmpresa})
        admin.Executar("DROP DATABASE IF EXISTS " + Identificador(banco));
    CriarBancoDoEsquema(admin, TBancoEsquema::Empresas, BancoEmpresas);
    CriarBancoDoEsquema(admin, TBancoEsquema::Empresa, BancoEmpresa);
    admin.Executar(std::string("INSERT INTO ") + Identificador(BancoEmpresas) +
                       ".empresa (Codigo, CNPJ, Nome, Banco, Cnae, TipoCadastro, Permitir, Contabilidade) VALUES (1, "
                       "'12345678000195', 'TRANSPORTES BENCH', ?, 'NORMAL', 'DC', 'Permitir', '0')",
                   {QString(BancoEmpresa)});
    admin.Executar(std::string("INSERT INTO ") + Identificador(BancoEmpresa) +
                   ".notassai (`INDEX`, NotaFiscal, Saida) VALUES (1, '1', 'X'), (2, '2', 'X'), (99, '99', 'X')");
}

void Conectar(Tfrmmodule& Modulo) {
    TConfiguracaoBanco config{ParametrosServidorTeste(), ParametrosServidorTeste()};
    config.Empresa.Banco = BancoEmpresa;
    config.Empresas.Banco = BancoEmpresas;
    Modulo.ConfigurarConexoes(config);
    Modulo.zconection_talvi.Conectar();
    Modulo.zconection_talviemp.Conectar();
    if (!ConectarEmpresa(Modulo, BancoEmpresa)) throw std::runtime_error("empresa não encontrada");
}

struct TEstacao {
    const char* Nome;
    // One save of the station, its number given; false when it was refused.
    std::function<bool(Tfrmmodule&, int)> Gravar;
    std::chrono::milliseconds Pausa;
    double Maior = 0;  // seconds
    int Rodadas = 0, Recusas = 0;
    std::string Falha = {};
};

void Rodar(TEstacao& Estacao, Relogio::time_point Fim) {
    try {
        Tfrmmodule modulo;
        Conectar(modulo);
        while (Relogio::now() < Fim) {
            const auto inicio = Relogio::now();
            if (!Estacao.Gravar(modulo, Estacao.Rodadas)) ++Estacao.Recusas;
            Estacao.Maior = std::max(Estacao.Maior, std::chrono::duration<double>(Relogio::now() - inicio).count());
            ++Estacao.Rodadas;
            std::this_thread::sleep_for(Estacao.Pausa);
        }
    } catch (const std::exception& e) {
        Estacao.Falha = e.what();
    }
}

// A CT-e record's save: its row written by its key.
void EscreverCte(Tfrmmodule& Modulo, int Rodada, int Registro) {
    Modulo.zconection_talvi.Executar("UPDATE notassai SET emailcli = ? WHERE `INDEX` = ?",
                                     {QString::number(Rodada), Registro});
}

bool GravarCte(Tfrmmodule& Modulo, int Rodada, int Registro) {
    EmTransacao(Modulo.zconection_talvi, [&] { EscreverCte(Modulo, Rodada, Registro); });
    return true;
}

// The company's phone number typed and saved as "&Gravar" saves it.
bool GravarEmpresa(Tfrmmodule& Modulo, int Rodada) {
    TDataSet& empresas = Modulo.DataSet(DataSetCadastroEmpresas);
    if (!empresas.Active()) empresas.Open();
    empresas.Edit();
    empresas.FieldByName("Telefone").SetAsString("31" + std::to_string(30000000 + Rodada));
    try {
        GravarCadastroEmpresa(empresas);
        return true;
    } catch (const std::exception&) {
        empresas.Cancel();
        return false;
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication aplicacao(argc, argv);
    const int segundos = argc > 1 ? std::max(5, std::atoi(argv[1])) : 40;
    const int longa = argc > 2 ? std::max(1, std::atoi(argv[2])) : 12;
    ServidorTeste("start");
    CriarBancos();
    using namespace std::chrono_literals;
    std::atomic<int> movimento = 0;
    std::vector<TEstacao> estacoes = {
        {"CT-e 1", [](Tfrmmodule& M, int R) { return GravarCte(M, R, 1); }, 200ms},
        {"CT-e 2", [](Tfrmmodule& M, int R) { return GravarCte(M, R, 2); }, 200ms},
        {"financeiro",
         [&](Tfrmmodule& M, int) {
             EmTransacao(M.zconection_talvi, [&] {
                 M.zconection_talvi.Executar("INSERT INTO lancbanco (Movimento, NotaFiscal) VALUES (?, 0)",
                                             {++movimento});
             });
             return true;
         },
         200ms},
        {"transação longa",
         [&](Tfrmmodule& M, int R) {
             EmTransacao(M.zconection_talvi, [&] {
                 EscreverCte(M, R, 99);
                 std::this_thread::sleep_for(std::chrono::seconds(longa));
             });
             return true;
         },
         0ms},
        {"empresa", GravarEmpresa, 1000ms},
    };
    const auto fim = Relogio::now() + std::chrono::seconds(segundos);
    std::vector<std::thread> threads;
    for (TEstacao& e : estacoes) threads.emplace_back([&e, fim] { Rodar(e, fim); });
    for (std::thread& t : threads) t.join();
    ServidorTeste("stop");

    std::printf("Estações num servidor, %d s, transação longa de %d s aberta sem parar\n", segundos, longa);
    std::printf("  %-18s %14s %8s %8s\n", "estação", "maior espera", "rodadas", "recusas");
    int falhas = 0;
    for (const TEstacao& e : estacoes) {
        std::printf("  %-18s %12.2f s %8d %8d\n", e.Nome, e.Maior, e.Rodadas, e.Recusas);
        if (!e.Falha.empty()) std::fprintf(stderr, "%s: %s\n", e.Nome, e.Falha.c_str()), ++falhas;
    }
    return falhas ? 1 : 0;
}
