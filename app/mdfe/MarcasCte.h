#pragma once

#include <string>

class TConexaoBanco;

// The marks by which a CT-e record and its invoice line tell that a manifest holds them: on the record
// (notassai) TipoDocFisc ("1" free, "0" in a manifest), ClasFisc_A (the manifest's number, empty when free) and
// mdfeenviado; on the line (itensnota) incluidomdfe, mdfeenviado and cteenviado. Every writer of the MDF-e
// windows sets the six values of its action.
enum class TAcaoMarca {
    Selecao,           // a line picked into the manifest
    Gravar,            // "Gravar", every line
    ExcluirDocumento,  // "Excluir CTE/NFE", the current line
    VoltarNfs,         // "Voltar NFS", every line
    ExcluirMdfe,       // "Excluir MDFE Atual", every line
    Cancelamento,      // the manifest cancelled, every line
    Encerramento,      // the manifest closed, every line
    Liberacao,         // "MARCAR TODOS APARTIR DA DATA", every CT-e of the period
};

struct TMarcaCte {
    TAcaoMarca Acao;
    const char* TipoDocFisc;
    bool ComNumero;  // ClasFisc_A takes the manifest's number; else it is emptied
    const char* MdfeEnviadoNota;
    const char* IncluidoMdfe;
    const char* MdfeEnviadoItem;
    const char* CteEnviado;
};

const TMarcaCte& MarcaCte(TAcaoMarca Acao);

// Marks the CT-e whose access key is Chave (the first record with it) and the first invoice line of that record,
// on Conexao, with the values of Acao; NumMdfe is the manifest's number. Returns whether a record was found; an
// empty key finds none. Raises EBancoDados when the server refuses a statement.
bool MarcarCte(TConexaoBanco& Conexao, const std::string& Chave, const std::string& NumMdfe, TAcaoMarca Acao);
// The same for the first record numbered NotaFiscal.
bool MarcarCteDoNumero(TConexaoBanco& Conexao, const std::string& NotaFiscal, const std::string& NumMdfe,
                       TAcaoMarca Acao);
