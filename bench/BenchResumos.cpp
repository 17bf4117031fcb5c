/*
 * Writes a folder of generated summaries, times the reload routine over it and compares that with
 * parsing the same files one by one. The files are written before the timing and removed after it,
 * so only reading is measured. The routine finds the files from the folder, while the floor goes
 * straight through the list of names kept here.
 */
#include "bench/BenchResumos.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/mdfe/ResumosNFe.h"
#include "bench/Medida.h"
#include "bench/Pisos.h"
#include "platform/rtl/Arquivos.h"

namespace {

namespace fs = std::filesystem;

constexpr int Arquivos = 2000;

std::string Resumo(int Numero) {
    std::string n = std::to_string(Numero);
    // The number is padded to nine digits between 25 fixed ones and 10 more, 44 in all: 7 becomes
    // 000000007. It must not exceed nine digits, or the unsigned subtraction would wrap around.
    const std::string chave = "3123031122233300018155001" + std::string(9 - n.size(), '0') + n + "1000000010";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><resNFe versao=\"1.01\" "
           "xmlns=\"http://www.portalfiscal.inf.br/nfe\"><chNFe>" +
           chave + "</chNFe><CNPJ>11222333000181</CNPJ><xNome>COMÉRCIO AÇÃO LTDA " + n +
           "</xNome><IE>0623079040081</IE><dhEmi>2023-03-09T10:00:00-03:00</dhEmi><tpNF>1</tpNF><vNF>1234.56</vNF>"
           "<digVal>YWJjZGVmZ2hpamtsbW5vcHFyc3R1dnc=</digVal><dhRecbto>2023-03-09T10:01:00-03:00</dhRecbto>"
           "<nProt>131230000000001</nProt><cSitNFe>1</cSitNFe></resNFe>";
}

}  // namespace

void MedirResumos(int Rodadas) {
    const fs::path pasta = fs::temp_directory_path() / "talvi-bench-resumos";
    // Files left by an interrupted run would add rows to the count, so the folder starts empty.
    fs::remove_all(pasta);
    fs::create_directories(pasta);
    std::vector<std::string> nomes;
    for (int i = 1; i <= Arquivos; ++i) {
        nomes.push_back((pasta / (std::to_string(100000 + i) + "-resNFe.xml")).string());
        GravarArquivoTexto(nomes.back(), Resumo(i));
    }
    // Set by the timed work and checked after it; it holds the row count of the last round.
    size_t linhas = 0;
    const std::vector<double> m = MedianasIntercaladas({[&] { linhas = LerResumosNFe(pasta.string()).Resumos.size(); },
                                                        [&] {
                                                            for (const std::string& nome : nomes)
                                                                InterpretarLibXml2(LerArquivoBytes(nome));
                                                        }},
                                                       Rodadas);
    fs::remove_all(pasta);
    // A wrong count is reported on the error stream, but the table and the ratio are still
    // printed.
    if (linhas != Arquivos) std::fprintf(stderr, "resumos: %zu linhas de %d arquivos\n", linhas, Arquivos);
    ImprimirTabela("Recarga da manifestação (" + std::to_string(Rodadas) + " rodadas intercaladas)",
                   {{"resumos NF-e, 2.000 arquivos", m[0], "leitura libxml2, 2.000 arquivos", m[1]},
                    {"leitura libxml2, 2.000 arquivos", m[1], "", 0}});
    std::printf("\nResumos NF-e: razão para o piso %.2fx (limite 2x)\n", m[0] / m[1]);
}
