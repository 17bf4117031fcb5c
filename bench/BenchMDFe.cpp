/*
 * Loads a manifest into a model, writes it back to XML and times both directions beside the
 * libxml2 floors. The generated text, not the input file, feeds the reader and the floors, so all
 * of them work on the same bytes.
 */
#include "bench/BenchMDFe.h"

#include "bench/Medida.h"
#include "bench/Pisos.h"
#include "fiscal/mdfe/pmdfeMDFeR.h"
#include "fiscal/mdfe/pmdfeMDFeW.h"
#include "platform/rtl/Arquivos.h"

namespace {

std::string Escrever(mdfe::TMDFe& MDFe) {
    mdfe::TMDFeW W(MDFe);
    W.Gerador.Opcoes.FusoHorario.SetModoDeteccao(tzPCN);
    W.GerarXml();
    return W.Gerador.ArquivoFormatoXML;
}

void Ler(mdfe::TMDFe& MDFe, const std::string& Xml) {
    mdfe::TMDFeR R(MDFe);
    R.Leitor.Arquivo = Xml;
    R.LerXml();
}

}  // namespace

void MedirMDFe(const std::string& Arquivo, const std::string& Esquema, const std::string& PFX,
               const std::string& Senha) {
    mdfe::TMDFe modelo;
    // The file is read before any timing, so disk access stays out of the medians.
    Ler(modelo, LerArquivoBytes(Arquivo));
    const std::string xml = Escrever(modelo);
    TPisos pisos(xml, Esquema, PFX, Senha);
    constexpr int vezes = 300;
    const double escrever = Mediana([&] { Escrever(modelo); }, vezes);
    const double serializar = Mediana([&] { pisos.Serializar(); }, vezes);
    const double ler = Mediana(
        [&] {
            // A fresh model for each run keeps one reading's contents out of the next; building it
            // counts in the time.
            mdfe::TMDFe lido;
            Ler(lido, xml);
        },
        vezes);
    const double interpretar = Mediana([&] { pisos.Interpretar(); }, vezes);
    ImprimirTabela("MDF-e rodoviário, " + std::to_string(xml.size()) + " bytes (mediana de " + std::to_string(vezes) +
                       " execuções)",
                   {
                       {"escrever", escrever, "serialização libxml2", serializar},
                       {"ler", ler, "leitura libxml2 (xmlReadMemory)", interpretar},
                   });
}
