#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/db/ConexaoBanco.h"
#include "platform/rtl/DateTime.h"

// The backup of one company onto a drive: its XML files and SQL dumps of the companies database and of its own
// database, in the folder TALVIBACKUP of the drive:
//   TALVIBACKUP/XMLS/<company>/...          every "*.xml" of the company's folder and its subfolders, newer only
//   TALVIBACKUP/Empresas.zip                the companies database's dump, "<database>.sql"
//   TALVIBACKUP/<company, blanks as _><ddmmyyyy>.zip   the company database's dump, "<database>.sql"
// A dump added to an archive that exists replaces the entry of the same name. Runs on any thread: it reads no
// dataset and shows nothing; the steps go to the progress function as they start.

struct TPedidoCopia {
    std::string Unidade;         // the drive's folder
    std::string Empresa;         // empresa.Nome: the folder names and the dated archive's name
    std::string PastaEmpresa;    // the company's folder, whose XML tree is copied
    std::string BancoEmpresas;   // the companies database
    std::string BancoEmpresa;    // the company's database
    TParametrosConexao Conexao;  // the server and the login of the dumps
    TDateTime Data = 0;          // the dated archive's day
};

struct TResumoCopia {
    int XmlCopiados = 0;                // new or newer in the company's folder
    int XmlAtualizados = 0;             // left as they were: the copy was as new as the file
    std::vector<std::string> Arquivos;  // the archives written, full paths
};

// "<Empresa with every blank as _><ddmmyyyy>.zip", the date's digits whatever the workstation's date format.
std::string NomeArquivoCopiaEmpresa(const std::string& Empresa, TDateTime Data);

// The final report: "Copia de Seguranca realizada com sucesso.", the XML counts and the archives.
std::string TextoResumoCopia(const TResumoCopia& Resumo);

// Makes the folders, copies the XML tree, then dumps and archives both databases, in that order. A company
// name that cannot be a folder name raises ENomeEmpresaInvalido and a drive folder that is not there
// EInOutError, before anything is written; a file that cannot be copied or written raises EInOutError naming
// it, a failed dump EROZuException with the tool's output. What was done before a failure stays.
TResumoCopia ExecutarCopiaSeguranca(const TPedidoCopia& Pedido,
                                    const std::function<void(const std::string& Passo)>& Progresso);
