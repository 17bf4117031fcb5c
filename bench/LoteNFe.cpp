/*
 * Builds a batch of minimal NF-e as one string in memory, then writes it to a file named after the
 * document count.
 */
#include "bench/LoteNFe.h"

#include "platform/rtl/Arquivos.h"

std::string ArquivoLoteNFe(const std::string& Pasta, int Documentos) {
    std::string t = "<enviNFe versao=\"4.00\"><idLote>1</idLote>";
    // Adding 100000000 and dropping the leading 1 pads i to nine digits: 5 gives 000000005, so the
    // Ids differ.
    for (int i = 0; i < Documentos; ++i)
        t += "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"4.00\" "
             "Id=\"NFe3523031122233300018155001" +
             std::to_string(100000000 + i).substr(1) + "1000000010\"><ide><nNF>" + std::to_string(i + 1) +
             "</nNF></ide></infNFe></NFe>";
    const std::string arquivo = Pasta + "/lote-" + std::to_string(Documentos) + ".xml";
    GravarArquivoTexto(arquivo, t + "</enviNFe>");
    return arquivo;
}
