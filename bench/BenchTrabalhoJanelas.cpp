#include "bench/BenchTrabalhoJanelas.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/backoffice/fimdemes/ArquivosFimDeMes.h"
#include "app/backoffice/sintegra/LeituraNFe.h"
#include "app/registries/CONSSIN_leitor.h"
#include "bench/LoteNFe.h"
#include "bench/Medida.h"
#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/nfe/ROZuNFe.h"
#include "fiscal/xml/XmlDeclaracao.h"
#include "platform/rtl/Arquivos.h"

namespace {

using TTrabalho = std::function<void()>;

constexpr int Municipios = 5571;

std::vector<TCidadeTabela> TabelaCidades() {
    std::vector<TCidadeTabela> linhas;
    for (int i = 0; i < Municipios; ++i)
        linhas.push_back({std::to_string(11 + i % 43), "CIDADE " + std::to_string(i), std::to_string(1100000 + i)});
    return linhas;
}

// The state page with Linhas more lines after its own: each line is followed by a city lookup.
std::function<TTrabalho()> Pagina(const std::string& PaginaEstado, int Linhas) {
    return [&PaginaEstado, Linhas]() -> TTrabalho {
        auto linhas = std::make_shared<std::vector<std::string>>(LinhasDaPagina(LerArquivoTexto(PaginaEstado)));
        for (int i = 0; i < Linhas; ++i) linhas->push_back("Observação " + std::to_string(i));
        auto tabela = std::make_shared<std::vector<TCidadeTabela>>(TabelaCidades());
        return [linhas, tabela] {
            const TIndiceCidades indice(*tabela);
            std::string origem(OrigemSintegra);
            LerPaginaCadastro(*linhas, origem, "SP", "SP", [&](const auto& Codest, const std::string& Cidade) {
                return indice.Buscar(Codest, Cidade);
            });
        };
    };
}

std::string Chave(int Numero) {
    const std::string n = std::to_string(Numero);
    return std::string(44 - n.size(), '3') + n;
}

// Documentos CT-e of a company whose CT-e folder holds 100 files for each: theirs and those of other periods.
std::function<TTrabalho()> FimDeMes(const std::string& Pasta, int Documentos) {
    return [&Pasta, Documentos]() -> TTrabalho {
        const std::string empresa = Pasta + "/fim-de-mes-" + std::to_string(Documentos) + "/";
        std::filesystem::remove_all(empresa);
        auto pedido = std::make_shared<TPedidoFimDeMes>(
            TPedidoFimDeMes{.Empresa = empresa, .Ano = "2026", .Mes = "NOVEMBRO", .Captura = TCapturaFimDeMes::Xml});
        for (int i = 1; i <= Documentos * 100; ++i) {
            GravarArquivoTexto(empresa + "cte/" + Chave(i) + "-cte.XML", "<cteProc/>");
            if (i <= Documentos) pedido->Ctes.push_back({std::to_string(i), Chave(i)});
        }
        return [pedido] { CopiarArquivosFimDeMes(*pedido, [](const std::string&) {}); };
    };
}

// The SINTEGRA window's NF-e imports reading their file: a lot of Documentos NF-e, of which they take the first.
std::function<TTrabalho()> NFeSintegra(const std::string& Pasta, int Documentos) {
    return [&Pasta, Documentos]() -> TTrabalho {
        const std::string arquivo = ArquivoLoteNFe(Pasta, Documentos);
        return [arquivo] {
            nfe::TROZuNFe componente;
            LerNFeImportada(componente.NotasFiscais(), arquivo);
        };
    };
}

// The CT-e windows reading their file (SINTEGRA's and the CT-e import, events, reprint, correction letters, the
// processed-key lookup): Documentos processed CT-e one after another, of which they take the first. The larger file
// stays under the 32 MB an outside text may have.
std::function<TTrabalho()> CTeDeArquivo(const std::string& ArquivoCTe, const std::string& Pasta, int Documentos) {
    return [&ArquivoCTe, &Pasta, Documentos]() -> TTrabalho {
        const std::string documento = RetirarDeclaracaoXML(LerArquivoBytes(ArquivoCTe));
        const std::string arquivo = Pasta + "/lote-" + std::to_string(Documentos) + "-cte.xml";
        std::ofstream saida(arquivo, std::ios::binary);  // written piece by piece: the peak is the reading's
        for (int i = 0; i < Documentos; ++i) saida << documento;
        return [arquivo] {
            cte::TROZuCTe componente;
            if (!componente.Conhecimentos().LoadFromFile(arquivo, false, 1) || componente.Conhecimentos().Count() != 1)
                throw std::runtime_error("CT-e de " + arquivo + " não lido");
        };
    };
}

}  // namespace

void MedirTrabalhoJanelas(const std::string& PaginaEstado, const std::string& ArquivoCTe, const std::string& Pasta) {
    const struct {
        const char* Caso;
        std::function<TTrabalho()> Preparar;
    } casos[] = {
        {"página do cadastro, 10.000 linhas", Pagina(PaginaEstado, 10'000)},
        {"página do cadastro, 100.000 linhas", Pagina(PaginaEstado, 100'000)},
        {"fim de mês, 40 CT-e em 4.000 arquivos", FimDeMes(Pasta, 40)},
        {"fim de mês, 400 CT-e em 40.000 arquivos", FimDeMes(Pasta, 400)},
        {"SINTEGRA: NF-e de um arquivo de 10.000", NFeSintegra(Pasta, 10'000)},
        {"SINTEGRA: NF-e de um arquivo de 190.000", NFeSintegra(Pasta, 190'000)},
        {"CT-e de um arquivo de 1.000", CTeDeArquivo(ArquivoCTe, Pasta, 1'000)},
        {"CT-e de um arquivo de 6.000", CTeDeArquivo(ArquivoCTe, Pasta, 6'000)},
    };
    std::printf(
        "\ntrabalho das janelas, cada caso num processo próprio (tempo do trabalho; pico de memória do processo)\n");
    for (const auto& c : casos) {
        const TMedidaProcesso m = MedirNumProcesso(c.Preparar);
        std::printf("  %-40s %10.1f ms %8.1f MB\n", c.Caso, m.Micros / 1000, m.PicoKB / 1024.0);
    }
    std::fflush(stdout);
}
