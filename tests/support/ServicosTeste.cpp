/*
 * Builds a services table as INI text from sections, services and versions, applying the caller's
 * omissions and replacement values on the way, and writes such a text to a file.
 */
#include "ServicosTeste.h"

#include "platform/rtl/Arquivos.h"

std::string UrlServicoTeste(const std::string& UrlBase, const std::string& Secao, const std::string& Servico) {
    return UrlBase + "/" + Secao + "/" + Servico;
}

std::string TextoServicosTeste(const std::string& UrlBase, const std::vector<std::string>& Secoes,
                               const std::vector<TChaveServicoTeste>& Chaves,
                               const std::vector<std::pair<std::string, std::string>>& Redirecoes,
                               const TOpcoesServicosTeste& Opcoes) {
    std::string texto;
    for (const std::string& secao : Secoes) {
        texto += "[" + secao + "]\r\n";
        for (const TChaveServicoTeste& chave : Chaves) {
            const std::string nome = secao + "/" + chave.Servico;
            // The name has no version, so one entry takes out the service at all its versions, in
            // this section only.
            if (Opcoes.Omitidas.count(nome)) continue;
            const auto valor = Opcoes.Valores.find(nome);
            // The version is no part of the default address: all versions of a service share it
            // unless one has a value of its own.
            const std::string url =
                valor != Opcoes.Valores.end() ? valor->second : UrlServicoTeste(UrlBase, secao, chave.Servico);
            for (const std::string& versao : chave.Versoes) {
                const std::string sufixo = versao.empty() ? "" : "_" + versao;
                // The most specific value wins: "S/X_3.00" in Valores goes before "S/X", and that
                // before the default address. With an empty version both lookups use the same
                // name.
                const auto daVersao = Opcoes.Valores.find(nome + sufixo);
                texto +=
                    chave.Servico + sufixo + "=" + (daVersao != Opcoes.Valores.end() ? daVersao->second : url) + "\r\n";
            }
        }
        texto += "\r\n";
    }
    for (const auto& [secao, destino] : Redirecoes) texto += "[" + secao + "]\r\nUsar=" + destino + "\r\n\r\n";
    return texto;
}

std::string GravarServicosTeste(const std::string& Pasta, const std::string& Nome, const std::string& Texto) {
    const std::string arquivo = CaminhoComBarra(Pasta) + Nome;
    GravarArquivoAtomico(arquivo, Texto);
    return arquivo;
}
